/*
 * Checks what a user typed for an organisation, department or group and yields either names ready
 * to write or one refusal, with its message and the box to return to. The Validate functions share
 * one path: fill the names, test the required entries one by one, then, for organisations and
 * departments, compare the names with a list the caller has already read. The first failing test
 * ends the check, so a user sees one message at a time. UnitNamesCheck packages the same
 * comparison as a callable that reads a fresh list from the database it is handed, so that a write
 * can repeat it.
 */
#include "structure/UnitValidation.h"

#include "core/modCommon.h"
#include "structure/NamePair.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace structure {

namespace {

// Only -1 counts as English; 0 and even 1 give French.
bool english() { return gblnEnglish == -1; }

// Step one of every check: each name made one line (a pasted TAB would
// split the lists' rows), and a name left empty takes the other one.
Validation withCopiedNames(const QString& englishName, const QString& frenchName) {
    Validation v;
    const NamePair names = FilledNames(englishName, frenchName);
    v.englishName = names.english;
    v.frenchName = names.french;
    return v;
}

// Testing one name is enough after withCopiedNames: the English name can still be blank only if
// the French one was blank too.
bool bothNamesEmpty(const Validation& v) { return IsBlankName(v.englishName); }

// Hands back its own argument so a check can refuse and return in one statement. The filled names
// already in v stay there beside the message.
Validation& refuse(Validation& v, UnitBox focus, const QString& message) {
    v.valid = false;
    v.focus = focus;
    v.message = message;
    return v;
}

UnitBox currentLanguageNameBox() { return english() ? UnitBox::EnglishName : UnitBox::FrenchName; }

// The French texts are whole phrases because article and gender change with the unit, while
// English needs only the noun.
struct UnitWords {
    const char* englishUnit;
    const char* frenchUnitEnglishName;
    const char* frenchUnitFrenchName;
};

const UnitWords kOrganizationWords{"organization", "Le nom anglais de l'organisation a déjà été utilisé au cours de ",
                                   "Le nom français de l'organisation a déjà été utilisé au cours de "};
const UnitWords kDepartmentWords{"department", "Le nom anglais du département a déjà été utilisé au cours de ",
                                 "Le nom français du département a déjà été utilisé au cours de "};

// English joins prefix, noun and ending; the French prefix already names the unit, so only
// "l'année fiscale " is added before the year. englishName says which name clashed, not the
// language of the message.
QString usedNameText(const UnitWords& w, bool englishName) {
    return (englishName ? Tr("The English name you specified for the ", w.frenchUnitEnglishName)
                        : Tr("The French name you specified for the ", w.frenchUnitFrenchName)) +
           (english() ? QString::fromUtf8(w.englishUnit) + QStringLiteral(" has already been used in fiscal year ")
                      : QStringLiteral("l'année fiscale ")) +
           gsFiscalYear + QStringLiteral("!");
}

// The duplicate refusal, the English name reported first.
bool refuseUsedNames(Validation& v, TakenNames used, const UnitWords& words) {
    if (!used.any()) return false;
    refuse(v, used.english ? UnitBox::EnglishName : UnitBox::FrenchName, usedNameText(words, used.english));
    return true;
}

} // namespace

// Compares each name with its own language's column, exactly and with case, and ignores the
// parent. With "Sales"/"Ventes" listed as id 7, checking "Sales"/"Vente" for id 0 sets only the
// English flag.
TakenNames UnitNamesTaken(const QString& englishName, const QString& frenchName,
                          const std::vector<UnitEntry>& listed, qint32 recordId) {
    TakenNames used;
    const QString en = englishName.trimmed();
    const QString fr = frenchName.trimmed();
    for (const UnitEntry& e : listed) {
        // A unit being modified is in the list itself; without this skip, saving it under an
        // unchanged name would be refused.
        if (e.id == recordId) continue;
        used.english = used.english || e.englishName == en;
        used.french = used.french || e.frenchName == fr;
    }
    return used;
}

NameCheck UnitNamesCheck(UnitKind kind, const QString& englishName, const QString& frenchName, qint32 recordId) {
    // Copied into a local because the lambda's [=] does not capture a global: the check stays on
    // the year in force when it was made. The language, by contrast, is read when the check runs.
    const qint16 year = giFiscalYear;
    return [=](dao::Database db) {
        const bool organization = kind == UnitKind::Organization;
        // Inactive organisations are listed too, so their names remain taken.
        const std::vector<UnitEntry> listed =
            organization ? ListOrganizations(db, year, english(), false)
                         : ListDepartments(db, year, english(), DepartmentList::UnderActiveOrganizations);
        RefuseTaken(UnitNamesTaken(englishName, frenchName, listed, recordId), [&](bool englishTaken) {
            return usedNameText(organization ? kOrganizationWords : kDepartmentWords, englishTaken);
        });
    };
}

Validation ValidateOrganization(const OrganizationFields& typed, const std::vector<UnitEntry>& listed,
                                qint32 recordId) {
    Validation v = withCopiedNames(typed.englishName, typed.frenchName);
    if (bothNamesEmpty(v))
        return refuse(v, currentLanguageNameBox(),
                      Tr("You must specify a name for the organization!", "Vous devez spécifier le nom de l'organisation!"));
    // Array order decides which gap is reported: with city and country both blank, the city comes
    // first. The text members are references into typed, which outlives the array.
    const struct {
        const QString& text;
        UnitBox box;
        const char* english;
        const char* french;
    } required[] = {
        {typed.addressLine1, UnitBox::AddressLine1, "You must specify an address for the organization!",
         "Vous devez spécifier l'adresse de l'organisation!"},
        {typed.city, UnitBox::City, "You must specify a city for the organization!",
         "Vous devez spécifier la ville où est située l'organisation!"},
        {typed.state, UnitBox::State, "You must specify a state or a province for the organization!",
         "Vous devez spécifier l'état ou la province est située l'organisation!"},
        {typed.country, UnitBox::Country, "You must specify a country for the organization!",
         "Vous devez spécifier le pays où est située l'organisation!"},
    };
    for (const auto& r : required)
        if (r.text.trimmed().isEmpty()) return refuse(v, r.box, Tr(r.english, r.french));
    // Uses the filled names, not the typed ones: a lone "Ventes" is tested in both columns, as it
    // will stand in both.
    if (refuseUsedNames(v, UnitNamesTaken(v.englishName, v.frenchName, listed, recordId), kOrganizationWords))
        return v;
    v.valid = true;
    return v;
}

Validation ValidateDepartment(const QString& englishName, const QString& frenchName, qint32 organizationId,
                              const std::vector<UnitEntry>& listed, qint32 recordId) {
    Validation v = withCopiedNames(englishName, frenchName);
    // An id of 0 means no organisation was chosen, and this is reported before a missing name.
    if (organizationId == 0)
        return refuse(v, UnitBox::ParentList,
                      Tr("You must specify the organization under which the department is grouped!",
                         "Vous devez spécifier le nom de l'organisation sous laquelle le département sera "
                         "répertorié!"));
    if (bothNamesEmpty(v))
        return refuse(v, currentLanguageNameBox(),
                      Tr("You must specify a name for the department!", "Vous devez spécifier le nom du département!"));
    if (refuseUsedNames(v, UnitNamesTaken(v.englishName, v.frenchName, listed, recordId), kDepartmentWords))
        return v;
    v.valid = true;
    return v;
}

// Takes no list because group names are not tested for duplicates: two groups may share a name.
Validation ValidateGroup(const QString& englishName, const QString& frenchName, qint32 departmentId) {
    Validation v = withCopiedNames(englishName, frenchName);
    if (departmentId == 0)
        return refuse(v, UnitBox::ParentList,
                      Tr("You must specify to which department the group is associated!",
                         "Vous devez spécifier le nom du département sous lequel le groupe sera répertorié!"));
    if (bothNamesEmpty(v))
        return refuse(v, currentLanguageNameBox(),
                      Tr("You must specify a name for the group!", "Vous devez spécifier le nom du groupe!"));
    v.valid = true;
    return v;
}

} // namespace structure
