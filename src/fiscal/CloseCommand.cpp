#include "fiscal/CloseCommand.h"

#include "core/Environment.h"
#include "core/LostAnswer.h"
#include "core/NextFiscalYear.h"
#include "core/modCommon.h"
#include "db/ErrorKinds.h"
#include "fiscal/ClosingSchedule.h"
#include "fiscal/ClosingScheduleTexts.h"
#include "fiscal/frmCloseFiscalYear.h"
#include "mail/frmTargettedEMail.h"
#include "ui/DataWindow.h"
#include "ui/MessageBox.h"

#include <optional>

using namespace modCommon;

namespace fiscal {

namespace {

int show(const CreationMessage& m, int buttonSet, int picture) { return ShowMessage(m.title, m.text, buttonSet, picture); }

int yesNo() { return gblnEnglish == -1 ? 4 : 9; }

// Runs `read` on the main window's connection; after 3420 or 91 it connects
// again and reads once more. The error left, if any, is the caller's to show.
ResumeNext ReadThroughMain(DataWindow& main, const std::function<void()>& read) {
    ResumeNext err;
    auto attempt = [&] {
        main.ConnectToDatabase();
        read();
    };
    if (!err.PassOver(attempt) && IsReconnectError(err.Number())) {
        err.Clear();
        err.PassOver(attempt);
    }
    DisconnectPassingOver(main);
    return err;
}

void ShowReadFailure(const ResumeNext& err) { show(ReadFailedMessage(err.Number(), err.Description()), 0, 0); }

// The successor test on the displayed year's values only: the displayed year
// starts after the due year, or its next year comes after it.
bool Superseded(const DueYear& due) {
    return glFiscalYearStartDate >= due.ending || giNextFiscalYear > due.id;
}

// Asks for the date, has the notice mailed and stores the date.
CloseCommandOutcome Announce(const CloseCommandLinks& l, const DueYear& due) {
    l.scheduledClosingDate = 0;
    if (l.closingDateDialog) l.closingDateDialog(due.ending + 1, due.name);
    if (l.scheduledClosingDate == 0) return CloseCommandOutcome::DateCancelled;
    if (l.closingNotice) l.closingNotice(l.scheduledClosingDate, due.name);
    if (l.scheduledClosingDate == 0) return CloseCommandOutcome::NoticeDropped;
    ResumeNext err;
    std::optional<lostanswer::Settled> lost;
    err.PassOver([&] {
        l.main.ConnectToDatabase();
        try {
            StoreScheduledClosingDate(gdbDatabase, due.id, l.scheduledClosingDate);
        } catch (const lostanswer::Settled& settled) {
            lost.emplace(settled);
        }
    });
    DisconnectPassingOver(l.main);
    // The answer was lost: told for what reading back found; a date found
    // stored is announced as any stored date is.
    if (lost) {
        const bool english = gblnEnglish == -1;
        switch (lost->found()) {
        case lostanswer::Found::Saved:
            ShowMessage(english ? QStringLiteral("OPERATION COMPLETED:") : QStringLiteral("OPÉRATION COMPLÉTÉE:"),
                        lostanswer::FoundText(*lost, lost->found(), english), 0, 3);
            break;
        case lostanswer::Found::NotSaved:
            show(ClosingDateNotStoredMessage(due.name, lost->number(),
                                             lostanswer::FoundText(*lost, lost->found(), english)),
                 0, 0);
            return CloseCommandOutcome::DateNotStored;
        case lostanswer::Found::Unknown:
            show(ClosingDateNotKnownMessage(due.name, lost->text()), 0, 0);
            return CloseCommandOutcome::DateNotKnown;
        }
    } else if (err.Number() != 0) {
        show(ClosingDateNotStoredMessage(due.name, err.Number(), err.Description()), 0, 0);
        return CloseCommandOutcome::DateNotStored;
    }
    if (l.announced) l.announced();
    return CloseCommandOutcome::Announced;
}

} // namespace

CloseCommandOutcome CloseFiscalYearCommand(const CloseCommandLinks& l) {
    // Every way out leaves the timer free and the reply member at 0.
    struct Exit {
        const CloseCommandLinks& l;
        ~Exit() {
            l.suspendTimer = false;
            l.scheduledClosingDate = 0;
        }
    } exit{l};
    l.suspendTimer = true;
    if (gsUserName != QLatin1String("ADMIN")) {
        show(AdministratorOnlyMessage(gsAdministratorName), 0, 0);
        return CloseCommandOutcome::Denied;
    }
    const qint32 today = dayNumber(environment().today());
    std::optional<DueYear> due;
    // The successor as the database holds it now: another workstation may
    // have created it since this run read its years.
    const ResumeNext err = ReadThroughMain(l.main, [&] {
        due = FindYearDueForClosing(gdbDatabase, today);
        fiscalyears::ReadNextFiscalYear(gdbDatabase);
    });
    if (err.Number() != 0) {
        ShowReadFailure(err);
        return CloseCommandOutcome::ReadFailed;
    }
    if (!due) {
        show(NoYearDueMessage(), 0, 0);
        return CloseCommandOutcome::NothingDue;
    }
    if (!Superseded(*due)) {
        show(SuccessorNeededMessage(due->name), 0, 0);
        return CloseCommandOutcome::NoSuccessor;
    }
    // An announcement never closes the year in the same run.
    if (due->scheduled == 0 && show(AnnounceClosingQuestion(due->name), yesNo(), 2) == 6) return Announce(l, *due);
    if (due->scheduled > today && show(EarlyClosingQuestion(due->name, due->scheduled), yesNo(), 0) == 7)
        return CloseCommandOutcome::EarlyDeclined;
    if (l.closingWizard) l.closingWizard(due->name, due->id, due->ending);
    if (l.wizardReturned) l.wizardReturned(due->id);
    return CloseCommandOutcome::WizardShown;
}

bool IsFYClosingScheduled(DataWindow& main) {
    std::optional<AnnouncedClosing> found;
    const ResumeNext err = ReadThroughMain(main, [&] { found = FindAnnouncedClosing(gdbDatabase); });
    if (dao::isRetryable(err.Number())) return false;
    if (err.Number() != 0) {
        ShowReadFailure(err);
        return true;
    }
    if (found) show(ClosingReminderMessage(found->name, found->date), 0, 2);
    return true;
}

bool ReadDisplayedYearState(DataWindow& main, qint16 year) {
    if (year != giFiscalYear) return false;
    qint32 closed = 0;
    const ResumeNext err = ReadThroughMain(main, [&] { closed = ReadClosedDate(gdbDatabase, year); });
    if (err.Number() != 0) {
        ShowReadFailure(err);
        return false;
    }
    if (closed == glFiscalYearClosedDate) return false;
    glFiscalYearClosedDate = closed;
    return true;
}

ClosingWindows& closingWindows() {
    static ClosingWindows windows{[](QWidget* parent, qint32 closingDate, const QString& yearName, qint32& reply) {
                                      frmTargettedEMail::SendClosingNotice(closingDate, yearName, reply, parent);
                                  },
                                  [](QWidget* parent, const QString& name, qint16 year, qint32 endDate) {
                                      ShowCloseFiscalYear(parent, name, year, endDate);
                                  }};
    return windows;
}

} // namespace fiscal
