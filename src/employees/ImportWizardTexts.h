#pragma once
// Every text of the employee import wizard, in English and French, and the
// forms its page 2 shows the file's values in.
#include <QString>
#include <QStringList>

namespace importwizard {

// A caption in the language chosen (English when `english`).
struct Bilingual {
    const char* english;
    const char* french;
    QString text(bool inEnglish) const { return QString::fromUtf8(inEnglish ? english : french); }
};

QString WindowCaption(bool english);
QString PageTitle(bool english);
QString NextCaption(bool english);
QString ImportCaption(bool english);
QString PreviousCaption(bool english);
QString CancelCaption(bool english);

QString Step1Details(bool english);
QString Step2Description(bool english);
QString Step2Details(bool english);
QString Step3Description(bool english);
QString Step3Details(const QString& names, bool english);
QString Step4Description(bool english);
QString Step4Details(const QString& names, bool english);
QString Step5Details(const QString& names, bool english);
QString WorkScheduleHeading(bool english);
// The captions of page 2's boxes and schedule rows, by control name.
QString ReviewCaption(const char* control, bool english);
// The seven day captions, Sunday first.
QStringList DayCaptions(bool english);
// The grid's five captions (column 5 has none).
QStringList GridCaptions(bool english);

QString FileDialogTitle(bool english);

struct Message {
    QString title;
    QString text;
};
Message UnmatchedWarning(const QString& firstName, const QString& familyName, const QStringList& names, bool english);
Message DuplicateQuestion(const QString& firstName, const QString& familyName, bool english);
// The confirmation, with the count of attendance lines left out when any.
Message Confirmation(const QString& firstName, const QString& familyName, int linesLeftOut, bool english);
Message Completed(bool loginDropped, bool english);
Message ImportError(long number, const QString& description, bool english);
// The import's commit lost its answer, and the employee could not be
// looked for again.
Message LostAnswerUnknown(long number, const QString& description, bool english);
Message NoPlace(bool english);
// The work location chosen changed at another workstation before the import.
Message PlaceChanged(bool english);
// A matched local category was deactivated, or taken from the chosen
// department, at another workstation since the wizard listed it.
Message MatchedCategoryGone(const QString& category, bool english);
// The rate box holds a rate below 0 or beyond the largest one (a file's).
Message RateOutOfRange(bool english);

// Page 2's forms of the file's values.
QString DateText(qint32 day);        // "YYYY-MM-DD"; "" for no date
QString RateText(double rate);       // "00.00"; "0.00" for no rate
QString ClockText(float hours);      // HH:MM; "" for a time not set (0 or less)
// Decimal hours as the grid shows them: 07:30, 150:00, -(10:00). The hours
// take as many digits as the value needs.
QString HoursText(double hours);

} // namespace importwizard
