// Saving a modification: the rights and the row asked again, the checks and
// the summary, the rate question, then the writes in one transaction.
#include "employees/frmEmployees.h"

#include "core/Logs.h"
#include "core/modCommon.h"
#include "employees/RetroactiveRate.h"
#include "employees/ValidationTexts.h"
#include "structure/WindowAccess.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QLineEdit>

using namespace modCommon;

bool frmEmployees::ReportModifyRefusal(const employees::ModifyResult& result) {
    switch (result.outcome) {
    case employees::ModifyOutcome::Modified: return false;
    case employees::ModifyOutcome::NotAuthorized: {
        const QString names = txtFirstName->text() + QLatin1Char(' ') + txtName->text();
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("You are not authorized to modify ", "Vous n'êtes pas autorisé(e) à modifier ") + names +
                        QStringLiteral("!"),
                    0, 0);
        break;
    }
    case employees::ModifyOutcome::DeactivatedMeanwhile:
        ShowDeactivatedRefusal(result.deactivatedDate, result.deactivatedBy);
        break;
    case employees::ModifyOutcome::PasswordBeyondGrant:
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("You are not authorized to set the password of ", "Vous n'êtes pas autorisé(e) à changer le mot de passe de ") +
                        txtFirstName->text() + QLatin1Char(' ') + txtName->text() +
                        Tr(": this employee holds rights you cannot grant!",
                           ": cet(te) employé(e) détient des droits que vous ne pouvez pas accorder!"),
                    0, 0);
        return true;  // still modifying: the rest of the entry is kept
    case employees::ModifyOutcome::ChangedMeanwhile:
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("Another workstation has changed this employee's record since it was shown. Nothing has been "
                       "recorded: the record is shown again as it is now; please make your changes again.",
                       "Un autre poste a modifié le dossier de cet(te) employé(e) depuis son affichage. Rien n'a été "
                       "enregistré : le dossier est affiché à nouveau tel qu'il est maintenant; veuillez refaire vos "
                       "modifications."),
                    0, 0);
        ShowEmployeeAgain();
        return true;
    case employees::ModifyOutcome::ApproverInactive:
        RefuseApproverChoice(result.inactiveApprover.level,
                             employees::InactiveApproverRefusal(result.inactiveApprover.name));
        return true;  // still modifying: another approver may be chosen
    case employees::ModifyOutcome::LoginTaken:
        Refuse(employees::texts::UsernameTaken(), txtUserName);
        return true;  // still modifying: another name may be typed
    case employees::ModifyOutcome::SameNamesFound:
        return true;  // asked by the save itself
    }
    cmdCancelOperation_Click();
    return true;
}

void frmEmployees::ModifyFailed(const dao::DaoError& error, const QString& statement) {
    structure::ShowWriteError(Tr("The following error has occurred as the selected record was being modified:",
                                 "L'erreur suivante est survenue au moment où les modifications s'enregistrait dans "
                                 "votre banque de données:"),
                              error.number(), error.description());
    ResumeNext().PassOver([&] {
        LogError(error.number(), error.description(), windowName(), QStringLiteral("cmdModify_Click"),
                 statement.left(7000), CurrentMoment());
    });
}

void frmEmployees::SaveModification() {
    // Asked again at the save: his rights over the employee and whether
    // another workstation deactivated him since he was loaded.
    try {
        ConnectedScope c(*this);
        if (ReportModifyRefusal(employees::CheckModifiable(c.db(), mlRecordID))) return;
    } catch (const dao::DaoError& e) {
        ModifyFailed(e, QStringLiteral("SELECT * FROM Employees WHERE RecordID = %1").arg(mlRecordID));
        return;
    }
    const auto completed = [this](const Save&, const QString& note) { AfterModification(note); };
    // Before the checks: a modification already saved is no change of
    // another workstation.
    if (SettleEarlierSave(SaveOfWindow(false), completed)) return;
    ValidateRecord();
    if (mblnRecordValidated != -1) return;
    mblnRecordValidated = 0;
    ApproveRecord();
    if (mblnRecordValidated != -1) return;
    mblnRecordValidated = 0;

    employees::Modification m;
    m.record = RecordFromWindow();
    m.fiscalYear = giFiscalYear;
    m.passwordTyped = !txtPassword->text().isEmpty();
    m.loaded = mLoadedRecord;
    m.unaskedNames = mUnaskedNames;
    // A rate box left as loaded keeps the stored rate at full precision and
    // asks nothing.
    const QString typedRate = txtHourlyRate->text();
    if (typedRate == employees::TwoDecimals(mStoredHourlyRate))
        m.record.HourlyRate = mStoredHourlyRate;
    else if (float(m.record.HourlyRate) != msngHourlyRate)
        m.rateFromDay = employees::AskRateStartDay({mlRecordID, msngHourlyRate, typedRate, m.record.HourlyRate});

    employees::ModifyResult result;
    for (;; m.unaskedNames.reset()) {
        try {
            const WaitCursor hourglass;
            ConnectedScope c(*this);
            result = employees::ModifyEmployee(c.db(), m);
        } catch (const dao::DaoError& e) {
            // Still modifying, every value kept, unless it was saved after all.
            ui::SavedDespite<Save>(e, mPending, SaveOfWindow(false), gblnEnglish == -1,
                                   [this](const QString& note) { AfterModification(note); },
                                   [&] { ModifyFailed(e, employees::ModifyRowStatement(m)); });
            return;
        }
        // Made at another workstation since the checks: asked as they ask,
        // with nothing held while the user reads.
        if (result.outcome != employees::ModifyOutcome::SameNamesFound) break;
        if (!AskAboutSameNames()) return;
    }
    if (ReportModifyRefusal(result)) return;
    AfterModification(QString());
}

void frmEmployees::AfterModification(const QString& note) {
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                ui::WithNote(Tr("All modifications have been recorded.", "Toutes les modifications ont été enregistrées."),
                             note),
                0, 3);
    cmdCancelOperation_Click();
    mblnExitSub = 0;
}
