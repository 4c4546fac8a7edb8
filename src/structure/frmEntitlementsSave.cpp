// The entitlement editor's save: the red rows, in grid order, in one
// transaction.
#include "structure/frmEntitlements.h"

#include "core/Environment.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "structure/EntitlementEditorData.h"
#include "structure/EntitlementRecord.h"
#include "structure/UnitAccess.h"
#include "structure/WindowAccess.h"
#include "ui/FlexGrid.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;

void frmEntitlements::cmdUpdateEntitlements_GotFocus() {
    if (mblnLoading) return;
    if (EditorOpen() && mblnRowChanged) WriteBackRow();
    HideEditor();
    mblnRowChanged = false;
}

void frmEntitlements::cmdUpdateEntitlements_Click() {
    cmdUpdateEntitlements_GotFocus();
    if (!structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Entitlements),
                                     "update employee annual entitlements",
                                     "mettre à jour le temps alloué annuellement"))
        return;
    const bool english = gblnEnglish == -1;
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"),
                    Tr("Record the changes?", "Souhaitez-vous enregistrer les modifications?"), english ? 4 : 9,
                    1) == 7)
        return;
    std::vector<entitlements::RowToSave> rows;
    ui::FlexGrid* g = flxEntitlements;
    for (int r = 2; r < g->rows(); ++r) {
        if (g->cellForeColor(r, 0) != 255) continue;
        const auto loaded = mLoaded.find(r);
        rows.push_back({g->textMatrix(r, 8).toInt(), entitlements::GridNumberValue(g->textMatrix(r, 9)),
                        entitlements::GridNumberValue(g->textMatrix(r, 10)),
                        entitlements::MayBeCarriedOverFrom(g->textMatrix(r, 7)),
                        loaded != mLoaded.end() ? loaded->second.stored : entitlements::StoredState{}});
    }
    entitlements::SaveResult saved;
    try {
        ConnectForSave();
        WaitCursor wait;
        saved = entitlements::SaveEntitlements(datAbsence.database(), mlRecordID, giFiscalYear, rows, gsUserName,
                                               dayNumber(environment().today()));
    } catch (const structure::AccessDenied& denied) {
        // Nothing written; the rows stay as edited for the user to see.
        DisconnectFromDatabase();
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), denied.text(), 0, 0);
        return;
    } catch (const dao::DaoError& e) {
        structure::ShowSaveError(Tr("The following error has occurred as the modifications were being recorded:",
                                    "L'erreur suivante est survenue au moment où les modifications s'enregistraient "
                                    "dans votre banque de données:"),
                                 e.number(), e.description());
        DisconnectFromDatabase();
        return;
    }
    DisconnectFromDatabase();
    if (saved.changedMeanwhile) return ReloadChangedMeanwhile();
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                Tr("All modifications have been recorded.", "Toutes les modifications ont été enregistrées."), 0, 3);
    cmdUpdateEntitlements->setEnabled(false);
    cmdCancelOperation_Click();
}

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
