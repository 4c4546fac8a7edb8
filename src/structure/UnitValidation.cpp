#include "structure/UnitValidation.h"

#include "core/modCommon.h"
#include "structure/NamePair.h"
#include "ui/MessageBox.h"

using namespace modCommon;

namespace structure {

namespace {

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

bool bothNamesEmpty(const Validation& v) { return IsBlankName(v.englishName); }

Validation& refuse(Validation& v, UnitBox focus, const QString& message) {
    v.valid = false;
    v.focus = focus;
    v.message = message;
    return v;
}

UnitBox currentLanguageNameBox() { return english() ? UnitBox::EnglishName : UnitBox::FrenchName; }

struct Used {
    bool english = false;
    bool french = false;
};

Used namesUsed(const Validation& v, const std::vector<UnitEntry>& listed, qint32 recordId) {
    Used used;
    const QString englishName = v.englishName.trimmed();
    const QString frenchName = v.frenchName.trimmed();
    for (const UnitEntry& e : listed) {
        if (e.id == recordId) continue;
        used.english = used.english || e.englishName == englishName;
        used.french = used.french || e.frenchName == frenchName;
    }
    return used;
}

// The duplicate refusal, the English name reported first.
bool refuseUsedNames(Validation& v, Used used, const char* englishUnit, const char* frenchUnitEnglishName,
                     const char* frenchUnitFrenchName) {
    const QString year = gsFiscalYear + QStringLiteral("!");
    if (used.english) {
        refuse(v, UnitBox::EnglishName,
               Tr("The English name you specified for the ", frenchUnitEnglishName) +
                   (english() ? QString::fromUtf8(englishUnit) +
                                    QStringLiteral(" has already been used in fiscal year ")
                              : QStringLiteral("l'année fiscale ")) +
                   year);
        return true;
    }
    if (used.french) {
        refuse(v, UnitBox::FrenchName,
               Tr("The French name you specified for the ", frenchUnitFrenchName) +
                   (english() ? QString::fromUtf8(englishUnit) +
                                    QStringLiteral(" has already been used in fiscal year ")
                              : QStringLiteral("l'année fiscale ")) +
                   year);
        return true;
    }
    return false;
}

} // namespace

Validation ValidateOrganization(const OrganizationFields& typed, const std::vector<UnitEntry>& listed,
                                qint32 recordId) {
    Validation v = withCopiedNames(typed.englishName, typed.frenchName);
    if (bothNamesEmpty(v))
        return refuse(v, currentLanguageNameBox(),
                      Tr("You must specify a name for the organization!", "Vous devez spécifier le nom de l'organisation!"));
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
    if (refuseUsedNames(v, namesUsed(v, listed, recordId), "organization",
                        "Le nom anglais de l'organisation a déjà été utilisé au cours de ",
                        "Le nom français de l'organisation a déjà été utilisé au cours de "))
        return v;
    v.valid = true;
    return v;
}

Validation ValidateDepartment(const QString& englishName, const QString& frenchName, qint32 organizationId,
                              const std::vector<UnitEntry>& listed, qint32 recordId) {
    Validation v = withCopiedNames(englishName, frenchName);
    if (organizationId == 0)
        return refuse(v, UnitBox::ParentList,
                      Tr("You must specify the organization under which the department is grouped!",
                         "Vous devez spécifier le nom de l'organisation sous laquelle le département sera "
                         "répertorié!"));
    if (bothNamesEmpty(v))
        return refuse(v, currentLanguageNameBox(),
                      Tr("You must specify a name for the department!", "Vous devez spécifier le nom du département!"));
    if (refuseUsedNames(v, namesUsed(v, listed, recordId), "department",
                        "Le nom anglais du département a déjà été utilisé au cours de ",
                        "Le nom français du département a déjà été utilisé au cours de "))
        return v;
    v.valid = true;
    return v;
}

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
