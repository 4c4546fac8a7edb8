#pragma once
// The prepared texts of the targeted e-mail in each of its two modes: the
// link of a newly published schedule, and the notice of a fiscal year's
// closing.
#include <QString>

namespace mail {

enum class TargetedMode { ScheduleLink, ClosingNotice };

struct TargetedTexts {
    QString title;         // the window's title
    QString instructions;  // what the user is asked to review
    QString subject;       // "TALLYRA VERSION x.y.z  -  ..."
    QString body;
};

// `closingDate` is a day number; `webAddress` the published page,
// `userName` the login of who published it, `administrator` the name that
// signs the closing notice.
struct TargetedFacts {
    QString userName;
    QString webAddress;
    qint32 closingDate = 0;
    QString fiscalYear;
    QString administrator;
};

TargetedTexts TargetedEMailTexts(TargetedMode mode, const TargetedFacts& facts, bool english);

// The closing date as the notice writes it: "Fri 01-Apr-2005", in the
// system's language.
QString ClosingDateText(qint32 day);

// The question asked before leaving the closing notice unsent.
QString ClosingWithoutNoticeQuestion(const QString& fiscalYear, bool english);

} // namespace mail
