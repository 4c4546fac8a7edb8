// The second clicks of the category window: validation, confirmation and
// the add, modify and deactivate writes.
#include "structure/frmCategories.h"
#include "core/NextFiscalYear.h"
#include "db/ResumeNext.h"

#include "core/Environment.h"
#include "core/Logs.h"
#include "core/Rights.h"
#include "core/modCommon.h"
#include "structure/CategoryNames.h"
#include "structure/EntitlementRecord.h"
#include "structure/NamePair.h"
#include "structure/UnitAccess.h"
#include "structure/WindowAccess.h"
#include "ui/InputsLock.h"
#include "ui/MessageBox.h"
#include "ui/PendingSave.h"
#include "ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace modCommon;
using namespace categories;

namespace {
// Used doubled in ConfirmationText to leave an empty line between blocks of the message.
const QString kLine = QStringLiteral("\r\n");
} // namespace

// Answers through mblnRecordValidated, not a return value: the flag is lowered first and raised
// only at the very end, so each early return leaves it false. It also rewrites the name, hours and
// minutes boxes, so SaveAdd and SaveModify must call it before CollectInput, or they would collect
// the text as typed and not as corrected.
void frmCategories::ValidateRecord() {
    mblnRecordValidated = false;
    const QString error = Tr("ERROR:", "ERREUR:");
    const bool english = gblnEnglish == -1;
    // A name pasted with a TAB or line break is saved on one line, and a
    // name of blanks takes the other language's: saved trimmed it would be
    // an empty entry of that language's lists.
    const structure::NamePair names = structure::FilledNames(txtEnglishName->text(), txtFrenchName->text());
    // Each box is written only when its text differs, because QLineEdit::setText moves the cursor
    // to the end and clears the undo history.
    if (txtEnglishName->text() != names.english) txtEnglishName->setText(names.english);
    if (txtFrenchName->text() != names.french) txtFrenchName->setText(names.french);
    // Testing the English name is enough: a blank name has just taken the other language's, so
    // English is still blank only when both were. The focus goes to the box of the language in
    // use.
    if (structure::IsBlankName(names.english)) {
        ShowMessage(error, Tr("You must specify a name for the category!", "Vous devez spécifier le nom de la catégorie!"),
                    0, 0);
        (english ? txtEnglishName : txtFrenchName)->setFocus();
        return;
    }
    // The list holds the active categories' names in the current language.
    std::vector<ListedCategory> listed;
    // Each entry carries its record's id in the item data. The ids go along with the names so that
    // the test below, which also receives mlRecordID and msOriginalName, has both for each listed
    // category.
    for (int i = 0; i < cboRecords->count(); ++i)
        listed.push_back({cboRecords->itemData(i).toInt(), cboRecords->itemText(i).trimmed()});
    // This only knows the names the list held when it was loaded. A name given at another
    // workstation since then is caught by NamesCheck during the write.
    const structure::TakenNames taken =
        CategoryNamesTaken(listed, mlRecordID, txtEnglishName->text(), txtFrenchName->text(), msOriginalName);
    if (taken.any()) {
        ShowMessage(error, CategoryNameTakenText(taken.english), 0, 0);
        (taken.english ? txtEnglishName : txtFrenchName)->setFocus();
        return;
    }
    // All three buttons can be off at once, and CollectInput would then record "no annual
    // entitlement" without the user having chosen it.
    if (!optStandardEntitlement->isChecked() && !optEntitlementVaries->isChecked() &&
        !optNoAnnualEntitlement->isChecked()) {
        ShowMessage(error,
                    Tr("You must specify whether or not an annual entitlement applies for this category!",
                       "Vous devez spécifier si oui ou non un temps alloué annuellement s'applique à cette catégorie!"),
                    0, 0);
        return;
    }
    // An empty box gets a visible 0 so that the confirmation shows a figure and not a gap. A
    // disabled box is left as it is.
    for (QLineEdit* box : {txtAnnualEntitlement_Hours, txtAnnualEntitlement_Minutes})
        if (box->isEnabled() && box->text().isEmpty()) box->setText(QStringLiteral("0"));
    if (optStandardEntitlement->isChecked() && txtAnnualEntitlement_Hours->text().toDouble() == 0 &&
        txtAnnualEntitlement_Minutes->text().toDouble() == 0) {
        ShowMessage(error,
                    english ? QStringLiteral("You must specify an annual entitlement for the category «") +
                                  txtEnglishName->text().trimmed() + QStringLiteral("»!")
                            : QStringLiteral("Vous devez spécifier le temps alloué annuellement pour la catégorie «") +
                                  txtFrenchName->text().trimmed() + QStringLiteral("»!"),
                    0, 0);
        txtAnnualEntitlement_Hours->setFocus();
        return;
    }
    mblnRecordValidated = true;
}

// Takes a copy of the window's contents, on which the write, the later messages and the comparison
// with a kept save all rely. Unchanged contents must give an equal CategoryInput, since Save
// compares every field; a value that varies between two presses, such as a time, would break that.
CategoryInput frmCategories::CollectInput() const {
    CategoryInput in;
    in.englishName = txtEnglishName->text();
    in.frenchName = txtFrenchName->text();
    in.code = txtCategoryCode->text();
    in.colour = ColourBox();
    // None is what remains when neither of the first two buttons is on. ValidateRecord has already
    // refused the case where no button is on.
    in.type = optStandardEntitlement->isChecked() ? EntitlementType::Standard
              : optEntitlementVaries->isChecked() ? EntitlementType::Varies
                                                  : EntitlementType::None;
    // Hours and minutes still standing in the boxes are ignored for the other two types, which
    // store 0.
    in.standardEntitlement = in.type == EntitlementType::Standard
                                 ? entitlements::DecimalHours(txtAnnualEntitlement_Hours->text().toDouble(),
                                                              txtAnnualEntitlement_Minutes->text().toDouble())
                                 : 0.0f;
    // The four ticks are stored independently as 1 or 0. The "hidden" box fills `restricted`, not
    // the reverse of `isPublic`, which has a box of its own.
    in.constitutesAnAbsence = chkConstitutesAnAbsence->isChecked() ? 1 : 0;
    in.restricted = chkHiddenCategory->isChecked() ? 1 : 0;
    in.carryOver = chkCarryOver->isChecked() ? 1 : 0;
    in.isPublic = chkCategoryIsPublic->isChecked() ? 1 : 0;
    // Departments are recorded by exception: the ids of the rows not ticked, in list order. With
    // every row ticked the vector is empty; with three rows and only the second unticked it holds
    // just that row's id.
    for (int i = 0; i < lstUserDepartments->count(); ++i)
        if (lstUserDepartments->item(i)->checkState() != Qt::Checked)
            in.untickedDepartments.push_back(lstUserDepartments->item(i)->data(Qt::UserRole).toInt());
    return in;
}

namespace {

// The literal pieces of the add and modify confirmations in one language.
struct ConfirmationPieces {
    // Both tables below fill these pointers by position, so a new piece must go to the same place
    // in the struct and in both tables. Two pieces swapped would still compile, and a table left
    // too short would end in null pointers.
    const char *addIntro, *modifyIntro, *name, *varies, *none, *every, *hoursAnd, *forCategory, *carryYes, *carryNo,
        *absence, *absYes, *absNo, *visibility, *addHidden, *addPublic, *modifyHidden, *modifyPublic;
};

// Some sentences are cut in two so that one opening serves several endings: `absence` is followed
// by `absYes` or `absNo`, and `visibility` by one of four endings, chosen by operation and by the
// hidden tick. The space at the end of an opening is part of the sentence.
const ConfirmationPieces kEnglishPieces = {
    "Add the following category to your database?", "Record the following modifications?", "Category name: \t",
    " - The annual entitlement for this category varies between employees",
    " - There is no annual entitlement for this category", " - Every employee is entitled to ", " hours and ",
    " for this category", " - Balance of annual entitlement can be carried over into the new fiscal year",
    " - Balance of annual entitlement cannot be carried over into the new fiscal year",
    " - Attendance records under this ", "category are absences", "category are NOT absences",
    "Records under this category of ", "attendance are only visible to authorized users",
    "attendance can be seen by all users", "attendance are «hidden»", "attendance are «public»"};

// The accented letters are why ConfirmationText decodes the pieces with QString::fromUtf8; this
// source must stay in UTF-8.
const ConfirmationPieces kFrenchPieces = {
    "Souhaitez-vous ajoûter la catégorie suivante?", "Souhaitez-vous enregistrer les suivantes?",
    "Nom de la catégorie: \t", " - Le temps alloué annuellement pour cette catégorie varie selon les employés",
    " - Aucun temps n'est alloué annuellement pour cette catégorie", " - Chaque employé a droit à ", " heures et ",
    " pour cette catégorie", " - Le solde du temps alloué annuellement est transférable à la fin de l'année fiscale",
    " - Le solde du temps alloué N'EST PAS  transférable à la fin de l'année fiscale",
    " - Les enregistrements sous cette ", "catégorie sont des absences", "catégorie ne sont pas des absences",
    " - Les enregistrements sous cette ", "catégorie ne sont visibles qu'aux personnes autorisées",
    "catégorie ne sont pas dissimulés", "catégorie sont «dissimulés»", "catégorie sont «publics»"};

} // namespace

// Built from the controls and not from the collected Save, so it describes what will be written
// only as long as nothing alters the window between CollectInput and this call.
QString frmCategories::ConfirmationText(bool adding) const {
    const bool english = gblnEnglish == -1;
    const ConfirmationPieces& p = english ? kEnglishPieces : kFrenchPieces;
    auto u = [](const char* text) { return QString::fromUtf8(text); };
    const QString blank = kLine + kLine;
    QString t = u(adding ? p.addIntro : p.modifyIntro) + blank + u(p.name) +
                (english ? txtEnglishName : txtFrenchName)->text().trimmed() + blank;
    // The last branch takes the standard entitlement for granted, which holds because
    // ValidateRecord ran first. Hours and minutes appear as typed, 7 and 30 for instance, and not
    // as the single value CollectInput stores.
    if (optEntitlementVaries->isChecked()) t += u(p.varies);
    else if (optNoAnnualEntitlement->isChecked()) t += u(p.none);
    else
        t += u(p.every) + txtAnnualEntitlement_Hours->text() + u(p.hoursAnd) + txtAnnualEntitlement_Minutes->text() +
             u(p.forCategory);
    // Carry-over and absence are stated for all three entitlement types, whichever branch ran
    // above.
    t += kLine + u(chkCarryOver->isChecked() ? p.carryYes : p.carryNo);
    t += kLine + u(p.absence) + u(chkConstitutesAnAbsence->isChecked() ? p.absYes : p.absNo);
    const bool hidden = chkHiddenCategory->isChecked();
    // The visibility sentence depends on the hidden tick alone; the public tick is not mentioned.
    // When adding, it stands apart after an empty line.
    t += (adding ? blank : kLine) + u(p.visibility) +
         u(adding ? (hidden ? p.addHidden : p.addPublic) : (hidden ? p.modifyHidden : p.modifyPublic));
    return t;
}

// Worked out afresh at each write, so a window left open past midnight signs with the new day.
// Inside the class the plain name `Author` means this method; the return type, read before the
// class is named, is still categories::Author.
Author frmCategories::Author() const { return {giFiscalYear, gsUserName, dayNumber(environment().today())}; }

// Asked at each save because the window may have been open for a long time since Form_Load asked.
// Callers simply return on false and add no message. A year closed after this answer still
// surfaces as AccessDenied from the write.
bool frmCategories::StillAllowed() {
    return structure::AllowedOrRefused(rights::MayMaintain(rights::Module::Categories), "update the list of categories",
                                       "mettre à jour la liste des catégories");
}

// Handed to AddCategory and ModifyCategory as a callback, so it runs in the middle of a write,
// with the database connected.
void frmCategories::ShowProgress(bool on) {
    if (on)
        txtProgress->setPlainText(
            gblnEnglish == -1
                ? QStringLiteral("***  WAIT!  ***\r\n\r\nSetting up an annual entitlement for each employee in your "
                                 "database...")
                : QStringLiteral("***  VEUILLEZ PATIENTER!  ***\r\n\r\nLe temps alloué annuellement pour cette "
                                 "catégorie est présentement attibué à chacun de vos employés..."));
    txtProgress->setVisible(on);
    if (on) txtProgress->raise();
    // The write keeps the event loop from running, so without this call the notice would not be
    // painted in time. It also delivers waiting clicks and keys, hence the InputsLock held by the
    // callers.
    QApplication::processEvents();
}

// mShown is left untouched, so pressing again would compare the row with the same outdated values.
// That is why the message asks for the category to be selected again.
void frmCategories::ChangedElsewhere() {
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                Tr("The selected category has been modified or deactivated on another workstation since it was "
                   "shown. Nothing has been recorded; please select the category again.",
                   "La catégorie sélectionnée a été modifiée ou désactivée sur un autre poste depuis son affichage. "
                   "Rien n'a été enregistré; veuillez sélectionner la catégorie à nouveau."),
                0, 0);
}

// Reached from a catch, with the connection still open: it is released before the message so that
// it is not held while the user reads. The operation is then cancelled, since correcting the
// entries would not help, unlike after a name conflict.
void frmCategories::YearClosedMeanwhile(const structure::AccessDenied& denied) {
    DisconnectFromDatabase();
    ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"), denied.text(), 0, 0);
    cmdCancelOperation_Click();
}

// The names come from the collected input and not from the boxes, so the write tests exactly the
// names it is about to store.
structure::NameCheck frmCategories::NamesCheck(const CategoryInput& in) const {
    return CategoryNamesCheck(mlRecordID, in.englishName, in.frenchName, msOriginalName);
}

void frmCategories::NameTakenMeanwhile(const structure::NameInUse& taken) {
    // Given elsewhere since the check: refused as the check refuses it,
    // and the window keeps what was typed.
    DisconnectFromDatabase();
    structure::TellNameInUse(taken, txtEnglishName, txtFrenchName, false);
}

// A refused write returns before the reload flag is raised, as this window then changed nothing.
// Cancelling comes last, once the notice has been read.
void frmCategories::AfterWrite(WriteResult result, const QString& completed) {
    if (result == WriteResult::ChangedMeanwhile) return ChangedElsewhere();
    mblnReloadCategories = true;
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"), completed, 0, 3);
    cmdCancelOperation_Click();
}

// Works from `kept` and not from the controls, which may show something else by the time the
// earlier save is found. The save is known to be recorded here, so the result passed on is
// Written.
void frmCategories::AfterKeptSave(const Save& kept, const QString& note) {
    switch (kept.kind) {
    case Save::Kind::Add: return AfterAdd(kept.input, note);
    case Save::Kind::Modify:
        return AfterWrite(WriteResult::Written,
                          ui::WithNote(Tr("All modifications have been recorded.",
                                          "Toutes les modifications ont été enregistrées."),
                                       note));
    case Save::Kind::Deactivate:
        return AfterWrite(WriteResult::Written,
                          ui::WithNote(Tr("The selected category has been deactivated.",
                                          "La catégorie sélectionnée a été désactivée."),
                                       note));
    }
}

// SaveAdd and SaveModify call this before asking for confirmation: an add that did reach the
// database although its answer was lost must not be confirmed and written a second time.
bool frmCategories::SettleEarlierSave(const Save& save) {
    return ui::SettleEarlierSave<Save>(*this, mPending, save, gblnEnglish == -1,
                                       [this](const Save& kept, const QString& note) { AfterKeptSave(kept, note); });
}

// Takes no new save to compare with: it serves steps that drop the kept save rather than write
// another.
bool frmCategories::SettleKeptSave() {
    return ui::SettleBeforeForgetting<Save>(*this, mPending, gblnEnglish == -1,
                                            [this](const Save& kept, const QString& note) { AfterKeptSave(kept, note); });
}

// Disconnects first because the failed write left the connection open, and `completed` may connect
// again, as AfterAdd does. The callers ignore the returned value, since by then either the
// follow-up has run or the error has been told.
bool frmCategories::LostOrFailed(const dao::DaoError& e, const Save& save, const QString& intro,
                                 const std::function<void(const QString& note)>& completed) {
    DisconnectFromDatabase();
    return ui::SavedDespite<Save>(e, mPending, save, gblnEnglish == -1, completed, [&] {
        if (save.kind == Save::Kind::Deactivate) structure::ShowWriteError(intro, e.number(), e.description());
        else structure::ShowSaveError(intro, e.number(), e.description());
    });
}

// Uses `added` rather than the boxes, so that after a lost answer the reminder still names the
// category that was really written.
void frmCategories::AfterAdd(const CategoryInput& added, const QString& note) {
    mblnReloadCategories = true;
    const bool english = gblnEnglish == -1;
    // A next year created at another workstation since this run read its
    // years does not get it either: the reminder asks of the database.
    ResumeNext().PassOver([&] {
        // The braces end the connection before any message opens. A failed read is passed over
        // because the category is already saved; the reminder then goes by whatever
        // giNextFiscalYear holds.
        ConnectedScope c(*this);
        fiscalyears::ReadNextFiscalYear(c.db());
    });
    // Zero or less stands for no next year, and the reminder is skipped. Otherwise it comes before
    // the completion notice.
    if (giNextFiscalYear > 0)
        ShowMessage(Tr("REMINDER:", "RAPPEL:"),
                    english ? QStringLiteral("TALLYRA automatically reproduces your list of categories from one fiscal "
                                             "year to the next upon creation of a new fiscal year. The next fiscal "
                                             "year (") +
                                  gsNextFiscalYear +
                                  QStringLiteral(") having already been created, you will now be required to create "
                                                 "the category «") +
                                  added.englishName.trimmed() + QStringLiteral("» in the new year yourself.")
                            : QStringLiteral("TALLYRA reproduit automatiquement la liste de vos catégories d'une année "
                                             "fiscale à l'autre au moment de la création d'une nouvelle année "
                                             "fiscale. La prochaine année fiscale (") +
                                  gsNextFiscalYear +
                                  QStringLiteral(") ayant déjà été créée, vous allez devoir y ajouter la catégorie «") +
                                  added.frenchName.trimmed() + QStringLiteral("» vous-même."),
                    0, 2);
    ShowMessage(Tr("OPERATION COMPLETED:", "OPÉRATION COMPLÉTÉE:"),
                ui::WithNote(Tr("The new category of attendance has been added to your database.",
                                "La nouvelle catégorie a été ajoutée dans votre banque de données."),
                             note),
                0, 3);
    cmdCancelOperation_Click();
}

// The order matters: rights, validation, collecting, settling an earlier save, confirmation, and
// only then the connection and the write. Up to the confirmation, leaving early needs no
// disconnection here.
void frmCategories::SaveAdd() {
    if (!StillAllowed()) return;
    ValidateRecord();
    if (!mblnRecordValidated) return;
    // Lowered at once so that one validation serves one save; the next press has to validate
    // again.
    mblnRecordValidated = false;
    // The id is 0 because the row does not exist yet. Two presses of the same add therefore
    // compare equal on their contents alone.
    const Save save{Save::Kind::Add, 0, CollectInput()};
    // Holds `save` by reference, so it must not be stored beyond this method. A save kept for a
    // later press is followed up through AfterKeptSave instead.
    const auto completed = [this, &save](const QString& note) { AfterAdd(save.input, note); };
    if (SettleEarlierSave(save)) return;
    const bool english = gblnEnglish == -1;
    // An answer of 7 leaves the window as typed, with nothing written and no connection opened.
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), ConfirmationText(true), english ? 4 : 9, 1) == 7) return;
    try {
        // Inside the try, so that a DaoError on connecting is logged and told like one from the
        // write. The cursor and the lock are local to this block: they end before a catch runs, so
        // the messages appear over a usable window.
        ConnectForSave();
        WaitCursor wait;
        // The wait notice lets events run: no click may run inside the save.
        const ui::InputsLock inputs(this, txtProgress);
        // mlRecordID changes only if AddCategory returns; when it throws, the former value stays.
        // The name check is built before the call and so uses the former value as well.
        mlRecordID = AddCategory(datAbsence.database(), save.input, Author(), [this](bool on) { ShowProgress(on); },
                                 NamesCheck(save.input));
    } catch (const structure::AccessDenied& denied) {
        return YearClosedMeanwhile(denied);
    } catch (const structure::NameInUse& taken) {
        return NameTakenMeanwhile(taken);
    } catch (const dao::DaoError& e) {
        // A failure while logging must not replace the error being handled. Logging comes before
        // the read-back, so a lost answer is logged even when the add turns out to be saved.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), windowName(), QStringLiteral("cmdAdd_Click"), QString(), CurrentMoment());
        });
        LostOrFailed(e, save,
                     Tr("The following error has occurred as the new record was being added to your database:",
                        "L'erreur suivante est survenue au moment où le nouvel enregistrement s'inscrivait dans "
                        "votre banque de données:"),
                     completed);
        return;
    }
    // Released before AfterAdd, which makes a connection of its own and shows messages that wait
    // for the user.
    DisconnectFromDatabase();
    AfterAdd(save.input, QString());
}

// Follows the steps of SaveAdd, but the Save carries the record's id, and the write also receives
// mShown so that it can tell whether the row has changed since it was displayed.
void frmCategories::SaveModify() {
    if (!StillAllowed()) return;
    ValidateRecord();
    if (!mblnRecordValidated) return;
    mblnRecordValidated = false;
    const Save save{Save::Kind::Modify, mlRecordID, CollectInput()};
    const QString recorded = Tr("All modifications have been recorded.", "Toutes les modifications ont été enregistrées.");
    const auto completed = [this, recorded](const QString& note) {
        AfterWrite(WriteResult::Written, ui::WithNote(recorded, note));
    };
    if (SettleEarlierSave(save)) return;
    if (ShowMessage(Tr("CONFIRM:", "VEUILLEZ CONFIRMER:"), ConfirmationText(false), gblnEnglish == -1 ? 4 : 9, 1) == 7)
        return;
    // Declared outside the try because it is looked at only after the connection has been
    // released.
    WriteResult result = WriteResult::Written;
    try {
        ConnectForSave();
        WaitCursor wait;
        const ui::InputsLock inputs(this, txtProgress);
        result = ModifyCategory(datAbsence.database(), mShown, save.input, Author(),
                                [this](bool on) { ShowProgress(on); }, NamesCheck(save.input));
    } catch (const structure::AccessDenied& denied) {
        return YearClosedMeanwhile(denied);
    } catch (const structure::NameInUse& taken) {
        return NameTakenMeanwhile(taken);
    } catch (const dao::DaoError& e) {
        // The SELECT is only text for the log, to show which record was concerned; it is not run
        // here.
        ResumeNext().PassOver([&] {
            LogError(e.number(), e.description(), windowName(), QStringLiteral("cmdModify_Click"),
                     QStringLiteral("SELECT * FROM Categories WHERE RecordID = ") + QString::number(mlRecordID),
                     CurrentMoment());
        });
        LostOrFailed(e, save,
                     Tr("The following error has occurred as the selected record was being modified:",
                        "L'erreur suivante est survenue au moment où les modifications s'enregistrait dans votre "
                        "banque de données:"),
                     completed);
        return;
    }
    DisconnectFromDatabase();
    // A changed row comes back as a result, not as an exception. It has to be caught here because
    // `completed` reports Written in every case.
    if (result == WriteResult::ChangedMeanwhile) return ChangedElsewhere();
    completed(QString());
}

// Nothing is validated or collected: only the picked record counts, and edits typed in the boxes
// are ignored.
void frmCategories::SaveDeactivate() {
    if (mlRecordID == 0) return;  // the pick was undone: nothing to deactivate
    // Judged by the system name read with the category, so retyping the name in the window does
    // not get around the refusal.
    if (IsSystemCategory(mShown.systemName)) {
        ShowMessage(Tr("OPERATION DENIED:", "OPÉRATION REFUSÉE:"),
                    Tr("This category is «reserved» by the system and cannot be deactivated!",
                       "Cette catégorie est «réservée» par le système et ne peut être désactivée!"),
                    0, 2);
        cmdCancelOperation_Click();
        return;
    }
    if (!StillAllowed()) return;
    const bool english = gblnEnglish == -1;
    // The question names the entry picked in the list, not the name box, which may have been
    // edited.
    if (ShowMessage(Tr("WARNING:", "MISE EN GARDE:"),
                    (english ? QStringLiteral("Do you really want to deactivate the category «")
                             : QStringLiteral("Souhaitez-vous vraiment désactiver la catégorie «")) +
                        cboRecords->currentText() + QStringLiteral("»?"),
                    english ? 4 : 9, 0) == 7)
        return;
    // The input stays empty, so only the kind and the id decide equality: a second press for
    // record 12 matches the first even if a box was edited in between, while record 13 does not.
    const Save save{Save::Kind::Deactivate, mlRecordID, {}};
    const QString deactivated =
        Tr("The selected category has been deactivated.", "La catégorie sélectionnée a été désactivée.");
    const auto completed = [this, deactivated](const QString& note) {
        AfterWrite(WriteResult::Written, ui::WithNote(deactivated, note));
    };
    if (SettleEarlierSave(save)) return;
    ConnectToDatabase();
    WriteResult result = WriteResult::Written;
    try {
        WaitCursor wait;
        // No progress callback is passed, so ShowProgress does not process events during this
        // write, and no InputsLock is taken. No names are checked either, hence no catch for
        // NameInUse.
        result = DeactivateCategory(datAbsence.database(), mShown, Author());
    } catch (const structure::AccessDenied& denied) {
        return YearClosedMeanwhile(denied);
    } catch (const dao::DaoError& e) {
        LostOrFailed(e, save,
                     Tr("The following error has occurred as the selected record was being deactivated:",
                        "L'erreur suivante est survenue au moment où l'enregistrement sélectionné était désactivé:"),
                     completed);
        return;
    }
    DisconnectFromDatabase();
    if (result == WriteResult::ChangedMeanwhile) return ChangedElsewhere();
    completed(QString());
}
