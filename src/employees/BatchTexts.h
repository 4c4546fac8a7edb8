#pragma once
// Every text of the batch updates window and its runs, in the user's
// language (gblnEnglish).
#include <QString>
#include <QStringList>

namespace batch {

struct Message {
    QString title;
    QString text;
};

QString WindowCaption();
QString InstructionsText();
QString Step1Text();
QString Step2Text();
QString Step3Text();
QString ProfileBoxText();
QString ScheduleBoxText();
QString ShowProfileText();
QString ShowScheduleText();
QString ProcessText();
QString CloseText();

Message NoEmployeesMessage();
// Input errors 1 to 3.
Message InputError(int number);
// The confirmation for the boxes ticked, naming the template.
Message Confirmation(bool profile, bool schedule, const QString& templateName);
Message SuccessMessage();
// A target who kept his own approver (nobody is his own approver).
QString KeptApproverText(const QStringList& names);
// Targets deactivated at another workstation since the list was shown.
Message TargetsChangedMessage(const QStringList& names);
// Records were added to the targets at another workstation after the questions.
Message RecordsAddedMessage();
Message ProfileTemplateMissing();
Message ScheduleTemplateMissing();
Message EntitlementNotice();
Message NoDateQuestion();
QString NoDateCaption(int option);  // 0 A, 1 B, 2 C
Message RescaleQuestion();
// A run that failed and was rolled back: the error and the target it stopped at.
Message RunFailed(const QString& error, const QString& targetName);
// The run's commit lost its answer: the updates may have been saved.
Message RunOutcomeUnknown(const QString& error);
// A read that failed: its number and description.
Message ReadFailed(const QString& error);
// The rescale's two summaries (their headers).
QString RevisedHeader();
QString UnrevisedHeader();

// The profile view.
QString ProfileViewTitle();
QString ProfileViewHeading();
QString MinimumProfileText();
QString MainApproverPrefix();
QString BackupApproverPrefix();

// The schedule view.
QString ScheduleViewTitle();
QString ScheduleViewIntroduction();
QString ScheduleViewHeading();
QString DayLabel(int weekdayIndex);  // 0 Sunday .. 6 Saturday

} // namespace batch
