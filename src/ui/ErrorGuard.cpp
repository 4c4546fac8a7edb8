#include "ui/ErrorGuard.h"
#include "db/ErrorKinds.h"

#include "core/EndProgram.h"
#include "core/Logs.h"
#include "db/DaoError.h"
#include "db/ResumeNext.h"
#include "ui/LostConnection.h"
#include "ui/MessageBox.h"

using namespace modCommon;

void ReportEscapedError(const std::exception& error) {
    long number = dao::errReserved;
    QString description = QString::fromLocal8Bit(error.what());
    if (const auto* daoError = dynamic_cast<const dao::DaoError*>(&error)) {
        number = daoError->number();
        description = daoError->description();
    }
    // The log may be what failed: the message is shown all the same.
    ResumeNext().PassOver([&] { LogError(number, description, {}, {}, {}, CurrentMoment()); });
    const QString breaks = QStringLiteral("\r\n\r\n");
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"),
                Tr("The following error has occurred:", "L'erreur suivante est survenue:") + breaks +
                    QString::number(number) + QStringLiteral(": ") + description + breaks +
                    Tr("The system will now be shut down!", "Le système sera maintenant interrompu!"),
                0, 4);
    EndProgramAfterError();
}

void ShowRecoverableError(const dao::DaoError& e) {
    if (dao::isUnreachable(e.number())) return ShowUnreachable(e);
    ResumeNext().PassOver([&] { LogError(e.number(), e.description(), {}, {}, {}, CurrentMoment()); });
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), WithReadBusyNotice(e.text(), e.number()), 0,
                0);
}

QString FailedReadText(const ResumeNext& err) { return WithReadBusyNotice(err.Text(), err.Number()); }

void ShowFailedRead(const ResumeNext& err) { ShowRecoverableError(dao::DaoError(err.Number(), err.Description())); }

bool ReadOrTell(const std::function<void()>& read) {
    try {
        ResumeNext().Step(read);
        return true;
    } catch (const dao::DaoError& e) {
        ShowRecoverableError(e);
        return false;
    }
}

bool RunGuarded(const std::function<bool()>& action) {
    try {
        return action();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const dao::DaoError& e) {
        // A lost connection stops the action, never the program: the
        // window keeps what was typed and its next action connects again.
        // So does a database another workstation holds (a year closing, an
        // upgrade), a change the server ended because it took too long, and
        // a commit whose answer was lost (its description tells the user to
        // look before making the change again).
        if (!dao::isRetryable(e.number()) && !dao::isOutcomeUnknown(e.number())) ReportEscapedError(e);
        ShowRecoverableError(e);
        return false;
    } catch (const std::exception& e) {
        ReportEscapedError(e);
    }
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return RunGuarded([&] { return QApplication::notify(receiver, event); });
}
