// The entitlement editor's save: the red rows, in grid order, in one
// transaction.
#include "structure/frmEntitlements.h"

#include "core/Environment.h"
#include "core/LostAnswer.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "structure/EntitlementEditorData.h"
#include "structure/EntitlementRecord.h"
#include "structure/UnitAccess.h"
#include "structure/WindowAccess.h"
#include "ui/FlexGrid.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

// Reaching the save button counts as leaving the row: a pending edit becomes a red row and the
// editor closes. The click runs this again, which is harmless because the editor is hidden by
// then.
void frmEntitlements::cmdUpdateEntitlements_GotFocus() {
    if (mblnLoading) return;
    if (EditorOpen() && mblnRowChanged) WriteBackRow();
    HideEditor();
    mblnRowChanged = false;
}

void frmEntitlements::cmdUpdateEntitlements_Click() {
    cmdUpdateEntitlements_GotFocus();
    // Asked at the save itself, as the right may have gone since the window opened.
    // SaveEntitlements can still refuse later by throwing AccessDenied.
    if (!structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Entitlements),
                                     "update employee annual entitlements",
                                     "mettre à jour le temps alloué annuellement"))
        return;
    const bool english = gblnEnglish == -1;
    // An answer of 7 abandons the save; the rows stay red, so the button can be pressed again.
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                    Tr("Record the changes?", "Souhaitez-vous enregistrer les modifications?"), english ? 4 : 9,
                    1) == 7)
        return;
    // Employee and rows together identify this save: the defaulted comparison of Save is what
    // tells an identical repeat from one edited since.
    Save save{mlRecordID, {}};
    ui::FlexGrid* g = flxEntitlements;
    for (int r = 2; r < g->rows(); ++r) {
        // The same value as kRed in the row editor; column 0 alone decides whether the row is
        // taken.
        if (g->cellForeColor(r, 0) != 255) continue;
        const auto loaded = mLoaded.find(r);
        // The amounts come from the hidden columns 9 and 10, not from the hours and minutes on
        // display. The stored state noted at loading travels with the row so the save can compare
        // it with the database; a row with none noted gets an empty state.
        save.rows.push_back({g->textMatrix(r, 8).toInt(), entitlements::GridNumberValue(g->textMatrix(r, 9)),
                             entitlements::GridNumberValue(g->textMatrix(r, 10)),
                             entitlements::MayBeCarriedOverFrom(g->textMatrix(r, 7)),
                             loaded != mLoaded.end() ? loaded->second.stored : entitlements::StoredState{}});
    }
    // Comes before the connection and the write: while the outcome of an earlier save is open,
    // writing again could record it twice or over newer values.
    if (SettleEarlierSave(save)) return;
    entitlements::SaveResult saved;
    try {
        ConnectForSave();
        // Lives inside the try block, so the wait cursor is gone before any of the messages below
        // appears.
        WaitCursor wait;
        saved = entitlements::SaveEntitlements(datAbsence.database(), mlRecordID, giFiscalYear, save.rows, gsUserName,
                                               dayNumber(environment().today()));
    } catch (const structure::AccessDenied& denied) {
        // Nothing written; the rows stay as edited for the user to see.
        DisconnectFromDatabase();
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), denied.text(), 0, 0);
        return;
    } catch (const dao::DaoError& e) {
        DisconnectFromDatabase();
        // An error does not prove that nothing was stored. If the save turns out to be in the
        // database, AfterSave runs with a note about it; otherwise the last callback shows the
        // error. Passing mPending lets an unanswered save be kept for later.
        ui::SavedDespite<Save>(e, mPending, save, english, [this](const QString& note) { AfterSave(note); }, [&] {
            structure::ShowSaveError(Tr("The following error has occurred as the modifications were being recorded:",
                                        "L'erreur suivante est survenue au moment où les modifications "
                                        "s'enregistraient dans votre banque de données:"),
                                     e.number(), e.description());
        });
        return;
    }
    DisconnectFromDatabase();
    // Both results mean that nothing was recorded, so they must be dealt with before AfterSave
    // announces success.
    if (saved.hiddenWithdrawn) return ReloadHiddenWithdrawn();
    if (saved.changedMeanwhile) return ReloadChangedMeanwhile();
    AfterSave(QString());
}

// The common end of a save known to be stored, whether answered normally (empty note), read back
// after an error or settled later. It closes the operation through cmdCancelOperation_Click.
void frmEntitlements::AfterSave(const QString& note) {
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                ui::WithNote(Tr("All modifications have been recorded.", "Toutes les modifications ont été enregistrées."),
                             note),
                0, 3);
    cmdUpdateEntitlements->setEnabled(false);
    cmdCancelOperation_Click();
}

// The first callback ends the operation as a normal save does. The second serves a grid edited
// since: it reloads the rows without cancelling, so the employee stays chosen, but the newer edits
// are replaced by what is stored.
bool frmEntitlements::SettleEarlierSave(const Save& save) {
    return ui::SettleEarlierSave<Save>(
        *this, mPending, save, gblnEnglish == -1, [this](const Save&, const QString& note) { AfterSave(note); },
        [this](const Save&, const QString& note) {
            // Edited since: the employee's entitlements shown again as stored.
            ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), note, 0, 3);
            cmdUpdateEntitlements->setEnabled(false);
            LoadEntitlements();
        });
}

// A kept save found in the database is announced and completed through AfterSave, like one just
// made.
void frmEntitlements::SettleKeptSave() {
    ui::SettleBeforeForgetting<Save>(*this, mPending, gblnEnglish == -1,
                                     [this](const Save&, const QString& note) { AfterSave(note); });
}

QString frmEntitlements::HiddenWithdrawnText() {
    return Tr("Your right to see the hidden categories has been withdrawn at another workstation, and some of "
              "the changed entitlements are of hidden categories. Nothing has been recorded: the entitlements "
              "are shown again as you may now see them; please make your changes again.",
              "Votre droit de voir les catégories dissimulées a été retiré sur un autre poste, et certains des "
              "temps alloués modifiés sont de catégories dissimulées. Rien n'a été enregistré : le temps alloué "
              "est affiché à nouveau tel que vous pouvez maintenant le voir; veuillez refaire vos "
              "modifications.");
}

// The message comes before the reload, so the user's edits are still on view while he reads that
// they were not recorded.
void frmEntitlements::ReloadHiddenWithdrawn() {
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), HiddenWithdrawnText(), 0, 0);
    cmdUpdateEntitlements->setEnabled(false);
    LoadEntitlements();
    // Rows 0, 1 and the last are not data, so 3 rows or fewer means no entitlement is left to edit
    // and the window returns to its starting state.
    if (flxEntitlements->rows() <= 3) cmdCancelOperation_Click();
}

// Reloading drops all the red rows, not just those changed elsewhere: the save is one transaction
// and none of it was stored. As above, an employee left without rows ends the operation.
void frmEntitlements::ReloadChangedMeanwhile() {
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                Tr("Another workstation has changed this employee's entitlements since they were shown. Nothing has "
                   "been recorded: the entitlements are shown again as they are now; please make your changes again.",
                   "Un autre poste a modifié le temps alloué de cet(te) employé(e) depuis son affichage. Rien n'a été "
                   "enregistré : le temps alloué est affiché à nouveau tel qu'il est maintenant; veuillez refaire vos "
                   "modifications."),
                0, 0);
    cmdUpdateEntitlements->setEnabled(false);
    LoadEntitlements();
    if (flxEntitlements->rows() <= 3) cmdCancelOperation_Click();
}
