/*
 * Lets the user add, modify and deactivate organizations, on top of the behaviour UnitWindow
 * gives. This class supplies what is particular to an organization: the address boxes, the
 * wording, the list query, the validation and the writes. Values travel between the boxes and an
 * OrganizationFields through typedFields and showChosen. Both saves follow one path: validate,
 * stop unless mblnRecordValidated is set, ask the user, then write through saveAndComplete.
 */
#include "structure/frmOrganizations.h"

#include "core/modCommon.h"
#include "structure/UnitValidation.h"
#include "ui/FormDesign.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace modCommon;
using namespace structure;

frmOrganizations::frmOrganizations(QWidget* parent)
    : UnitWindow(UnitKind::Organization, "frmOrganizations", parent) {
    // Sizes and positions are in twips, 1440 to the inch, so the window is 6.25 inches wide.
    setFixedSize(twipsSize(9000, 3570));
    designFrame("Shape1", 60, 30, 8880, 1290);
    designFrame("Shape2", 60, 1380, 8880, 1560);
    buildNameRows({120, 3900, 4080, 4770, 120, 480});
    buildFiscalYearLine(120, 6960, 7200, 1650, 780);
    // Label left and width, box left, top, width and most characters.
    txtAddressLine1 =
        designLabelledBox(lblAddress, "lblAddress", "txtAddressLine1", {120, 1470, 1620, 1470, 7230, 100});
    // Address rows lie 360 twips apart, at 1470, 1830, 2190 and 2550. This box ends at 1620 + 3960
    // = 5580, just short of the room label at 5640; the rightmost boxes all end at 8850, inside
    // the frame's edge at 8940.
    txtAddressLine2 = designBox("txtAddressLine2", 1620, 1830, 3960, 100);
    txtRoomNumber =
        designLabelledBox(lblRoomNumber, "lblRoomNumber", "txtRoomNumber", {5640, 1500, 7200, 1830, 1650, 15});
    txtCity = designLabelledBox(lblCity, "lblCity", "txtCity", {120, 1470, 1620, 2190, 7230, 75});
    txtState = designLabelledBox(lblState, "lblState", "txtState", {120, 1470, 1620, 2550, 1620, 75});
    txtCountry = designLabelledBox(lblCountry, "lblCountry", "txtCountry", {3300, 795, 4140, 2550, 1560, 75});
    txtZipCode = designLabelledBox(lblZipCode, "lblZipCode", "txtZipCode", {5760, 1620, 7440, 2550, 1410, 20});
    // addressBoxes() copies the member pointers, so it may be called only once all seven boxes
    // have been created.
    for (QLineEdit* box : addressBoxes()) prepareEditBox(box);
    // The postal code is kept in upper case.
    connect(txtZipCode, &QLineEdit::editingFinished, this,
            [this] { txtZipCode->setText(txtZipCode->text().toUpper()); });
    buildButtonRow({360, 2280, 4200, 6120}, 3060, 8340, 2970);
    // Each setTabOrder call links one pair, so the chain must be built from first to last, each
    // widget becoming the start of the next link. All the widgets named here must exist by now.
    setTabOrder(txtEnglishName, txtFrenchName);
    QWidget* previous = txtFrenchName;
    for (QWidget* next : std::initializer_list<QWidget*>{txtAddressLine1, txtAddressLine2, txtRoomNumber, txtCity,
                                                         txtState, txtCountry, txtZipCode, cboRecords,
                                                         cmdCancelOperation, cmdAdd, cmdModify, cmdDeactivate,
                                                         cmdQuit}) {
        setTabOrder(previous, next);
        previous = next;
    }
}

// The one list behind preparing, enabling and clearing the address boxes. A box added to the
// window but not here would miss all three; typedFields and showChosen name their boxes separately
// and need the change too.
std::vector<QLineEdit*> frmOrganizations::addressBoxes() const {
    return {txtAddressLine1, txtAddressLine2, txtRoomNumber, txtCity, txtState, txtCountry, txtZipCode};
}

void frmOrganizations::LoadCaptions() {
    setWindowTitle(Tr("Organizations", "Organisations"));
    // The optional mark follows the language of the display: an English user sees it on the French
    // name, a French user on the English name.
    lblEnglishName->setText(Tr("Organization's English name", "Nom anglais de l'organisation (facultatif)"));
    lblFrenchName->setText(Tr("Organization's French name (optional)", "Nom français de l'organisation"));
    lblAddress->setText(Tr("Address", "Adresse"));
    lblRoomNumber->setText(Tr("Room / Suite", "Chambre / Suite"));
    lblCity->setText(Tr("City", "Ville"));
    lblState->setText(Tr("State / Province", "État / Province"));
    lblCountry->setText(Tr("Country", "Pays"));
    lblZipCode->setText(Tr("Zip / Postal code", "Code postal / Zip"));
    LoadButtonCaptions("Select the organization to be modified / deactivated in this list",
                       "Sélectionnez l'organisation à être modifiée / désactivée dans ce menu déroulant");
}

// The result does not depend on the read, whose failure loadList has already shown.
bool frmOrganizations::LoadForOpening() {
    LoadRecords();
    return true;
}

// The callback fills the local entries, which reach fillRecords only if runWrite reports success;
// after a failure the list is left as it was. The method name passed along tells the two kinds of
// load apart.
void frmOrganizations::loadList(bool activeOnly) {
    std::vector<UnitEntry> entries;
    const bool read = runWrite(
        [&](dao::Database db) { entries = ListOrganizations(db, giFiscalYear, english(), activeOnly); },
        activeOnly ? "LoadActiveRecords" : "LoadRecords", RetrieveErrorIntro());
    // A failed read has been shown; it never passes for an empty year.
    if (read) fillRecords(std::move(entries));
}

void frmOrganizations::LoadRecords() { loadList(false); }
void frmOrganizations::LoadActiveRecords() { loadList(true); }

// The base class handles its own boxes first; the override must keep that call, since the loop
// covers the address boxes alone.
void frmOrganizations::setEditBoxesEnabled(bool on) {
    UnitWindow::setEditBoxesEnabled(on);
    for (QLineEdit* box : addressBoxes()) box->setEnabled(on);
}

void frmOrganizations::clearEditBoxes() {
    UnitWindow::clearEditBoxes();
    for (QLineEdit* box : addressBoxes()) box->clear();
}

// The values are matched to the fields by position, French name before English. They are all text,
// so two swapped entries would still compile and be saved in the wrong columns. The text is
// untrimmed here; the saves trim their own copy.
OrganizationFields frmOrganizations::typedFields() const {
    return {txtFrenchName->text(), txtEnglishName->text(), txtAddressLine1->text(), txtAddressLine2->text(),
            txtRoomNumber->text(), txtCity->text(),        txtState->text(),        txtCountry->text(),
            txtZipCode->text()};
}

// The reverse of typedFields, matched by field name. setText does not fire editingFinished, so a
// stored postal code appears as stored until the user leaves its box.
void frmOrganizations::showChosen(const RowState& row) {
    const OrganizationFields f = OrganizationFieldsOf(row);
    txtFrenchName->setText(f.frenchName);
    txtEnglishName->setText(f.englishName);
    txtAddressLine1->setText(f.addressLine1);
    txtAddressLine2->setText(f.addressLine2);
    txtRoomNumber->setText(f.suite);
    txtCity->setText(f.city);
    txtState->setText(f.state);
    txtCountry->setText(f.country);
    txtZipCode->setText(f.zipCode);
}

void frmOrganizations::focusBox(UnitBox box) {
    switch (box) {
    case UnitBox::AddressLine1: txtAddressLine1->setFocus(); break;
    case UnitBox::City: txtCity->setFocus(); break;
    case UnitBox::State: txtState->setFocus(); break;
    case UnitBox::Country: txtCountry->setFocus(); break;
    // Boxes without a case here, the two names among them, are left to the base class.
    default: UnitWindow::focusBox(box);
    }
}

// Checks the text as typed against the loaded records and miRecordID. Both saves call this first
// and then read the outcome from mblnRecordValidated.
void frmOrganizations::ValidateRecord() {
    takeValidation(ValidateOrganization(typedFields(), records(), miRecordID));
}

// Sums up the record for the question before a save. The place is joined with commas, as in
// "Halifax, Nova Scotia, Canada", and indented by as many tabs as follow the address label, so
// that it falls under the street: three in English, four in French. The second address line, the
// suite and the postal code are not shown.
QString frmOrganizations::confirmationLines(const OrganizationFields& f) const {
    const QString place = f.city + QStringLiteral(", ") + f.state + QStringLiteral(", ") + f.country;
    if (english())
        return QStringLiteral("Organization English name:") + kTab + f.englishName + kBreak +
               QStringLiteral("Organization French name:  ") + kTab + f.frenchName + kBreak +
               QStringLiteral("Address:") + kTab.repeated(3) + f.addressLine1 + kBreak + kTab.repeated(3) + place;
    return QStringLiteral("Nom français de l'organisation:") + kTab + f.frenchName + kBreak +
           QStringLiteral("Nom anglais de l'organisation:  ") + kTab + f.englishName + kBreak +
           QStringLiteral("Adresse:") + kTab.repeated(4) + f.addressLine1 + kBreak + kTab.repeated(4) + place;
}

void frmOrganizations::SaveNew() {
    ValidateRecord();
    if (!mblnRecordValidated) return;
    // The approval serves one attempt: it is dropped before the question, so declining leaves no
    // validated state behind.
    mblnRecordValidated = false;
    // One trimmed copy feeds both the question and the write, so what the user confirms is what is
    // passed on to be saved.
    const OrganizationFields f = typedFields().trimmed();
    if (!confirm(Tr("Add the following organization to your database?",
                    "Souhaitez-vous ajouter l'organisation suivante dans votre  banque de données?") +
                 kBreak + kBreak + confirmationLines(f)))
        return;
    // The callback holds f by reference, so it must have run by the time saveAndComplete returns.
    // The names check gets 0 where a modification gives its record's number, as a new organization
    // has none yet.
    saveAndComplete([&](dao::Database db) {
        AddOrganization(db, f, WriteContext::current(),
                        UnitNamesCheck(UnitKind::Organization, f.englishName, f.frenchName, 0));
    }, "cmdAdd_Click",
                    AddErrorIntro(),
                    Tr("The new organization has been added to your database.",
                       "La nouvelle organisation a été ajoutée dans votre banque de données."));
}

void frmOrganizations::SaveModification() {
    ValidateRecord();
    if (!mblnRecordValidated) return;
    mblnRecordValidated = false;
    const OrganizationFields f = typedFields().trimmed();
    if (!confirm(Tr("Record the following modifications?", "Souhaitez-vous sauvegarder les modifications suivantes:") +
                 kBreak + kBreak + confirmationLines(f)))
        return;
    saveAndComplete(
        [&](dao::Database db) {
            // The record's number goes to the names check as well as to the write, so the check
            // knows which organization is being changed. asRead_ accompanies the typed values.
            ModifyOrganization(db, miRecordID, f, asRead_, WriteContext::current(),
                               UnitNamesCheck(UnitKind::Organization, f.englishName, f.frenchName, miRecordID));
        },
        "cmdModify_Click", ModifyErrorIntro(), AllModificationsRecorded());
}

bool frmOrganizations::ConfirmDeactivation() {
    const QString name = cboRecords->currentText();
    const int answer = ShowMessage(
        Tr("WARNING:", "MISE EN GARDE:"),
        Tr("Deactivating an organization will cause all the departments and groups within it to be deactivated as "
           "well!",
           "Si vous désactivez une organisation, tous les départements et les groupes  associés à cette organisation "
           "seront également désactivés!") +
            kBreak + kBreak + Tr("Are you sure you want to deactivate «", "Êtes-vous sur de vouloir désactiver «") +
            name + QStringLiteral("»?"),
        english() ? 4 : 9, 0);
    // Only the answer 7 stops the deactivation; any other result lets it go ahead.
    return answer != 7;
}

UnitWindow::Texts frmOrganizations::kindTexts() const {
    // The texts are told apart by position alone, so their order must match composeTexts. The one
    // that opens with a comma is the tail of a sentence and needs a beginning put before it.
    return composeTexts(
        Tr("ORGANIZATION INACTIVE:", "ORGANISATION INACTIVE:"),
        Tr("The selected organization is currently inactive. In order to modify it, you must first re-activate "
           "it.",
           "L'organisation sélectionnée est inactive. Avant de pouvoir la modifier vous devrez d'abord la "
           "réactiver."),
        Tr("NOTE: Reactivating an organization will cause all the departments, groups and employees within "
           "it to be reactivated as well!",
           "N.B.: En réactivant une organisation vous réactivez en même temps tous les départements, groupes "
           "et employés à l'intérieur de cette organisation."),
        Tr("An organization cannot be deactivated as long as there are employees associated to it!",
           "Vous ne pouvez désactiver une organisation si elle contient des employés actifs!"),
        Tr(", you must first deactivate or transfer all its employees to another organization.",
           ", vous devrez d'abord désactiver ou transférer tous les employés contenus dans cette "
           "organisation."),
        Tr("The selected organization and all associated records have been deactivated.",
           "L'organisation sélectionnée et tous les enregistrements qui en découlent ont été désactivés."));
}
