// The checks of a typed unit: one table per kind over both languages.
#include "structure/UnitValidation.h"

#include "core/modCommon.h"
#include "support/TallyraTest.h"

using namespace structure;

namespace {

// One row of the organisation table: what is typed and in which language, then what
// ValidateOrganization must return. Rows are filled by position, so a field added or moved here
// shifts the values of the rows in kOrganizationCases.
struct OrganizationCase {
    const char* what;
    bool english;  // the user's language
    OrganizationFields typed;
    qint32 recordId;  // the organisation being modified, 0 when adding
    bool valid;
    // UnitBox::None goes with a valid row; a refused one names the box the user is sent back to.
    UnitBox focus;
    const char* message;      // start of the message; empty when valid
    const char* englishName;  // the boxes after the check
    const char* frenchName;
};

// The year's organisations: 1 "Sales"/"Ventes", 2 "Works"/"Travaux".
const std::vector<UnitEntry> kOrganizations = {{1, "Sales", "Ventes", 0, true}, {2, "Works", "Travaux", 0, false}};

// Builds the typed boxes with the English name first, the order the rows are read in. The defaults
// pass the address checks, so a row about names gives only names. A row testing the city has to
// repeat the address before it, as in org("Office", "Bureau", "1 Main", " ").
OrganizationFields org(const char* english, const char* french, const char* address = "1 Main",
                       const char* city = "Ottawa", const char* state = "ON", const char* country = "CA") {
    // The French name comes first in OrganizationFields, the reverse of the parameters. Both are
    // text, so a swap here would compile and exchange the two languages in the rows.
    return {french, english, address, "", "", city, state, country, ""};
}

// An empty expectation needs its own branch: startsWith("") is true of any text, so a valid row
// would pass even with a message shown. Otherwise the start is enough, which lets a row quote just
// "The English name".
void expectMessage(const QString& shown, const char* expectedStart) {
    if (*expectedStart == 0) EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    else EXPECT_TRUE(shown.startsWith(QString::fromUtf8(expectedStart))) << shown.toStdString();
}

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct. A failure then shows the row's description instead of its raw bytes.
void PrintTo(const OrganizationCase& c, std::ostream* os) { *os << c.what; }

// TallyraTest takes no parameter itself; the second base supplies GetParam().
class OrganizationValidationTest : public TallyraTest, public ::testing::WithParamInterface<OrganizationCase> {};

TEST_P(OrganizationValidationTest, GivesTheMessageAndTheBoxToCorrect) {
    const OrganizationCase& c = GetParam();
    modCommon::gblnEnglish = c.english ? -1 : 0;
    // The duplicate-name messages quote the fiscal year, so it is fixed before the check to match
    // the "2026" in the rows.
    modCommon::gsFiscalYear = "2026";
    const Validation v = ValidateOrganization(c.typed, kOrganizations, c.recordId);
    EXPECT_EQ(v.valid, c.valid) << v.message.toStdString();
    EXPECT_EQ(v.focus, c.focus);
    expectMessage(v.message, c.message);
    // The names are compared as well because the check can change them. A typed name keeps its
    // outer blanks, while one copied to the empty box is trimmed: "Office " stays so in English
    // and gives "Office" in French. Control characters turn into blanks first, so
    // "Bureau\tNord\x1b" becomes "Bureau Nord " in French and "Bureau Nord" in English.
    EXPECT_EQ(v.englishName, QString::fromUtf8(c.englishName));
    EXPECT_EQ(v.frenchName, QString::fromUtf8(c.frenchName));
}

// Rows with several faults fix the order of the checks: the address is told before the city and
// country, and a taken English name before a taken French one, even to a French user. For blank
// names, the focus follows the user's language. Names are compared within their own language,
// without outer blanks and with letter case. The record being modified is left out: with id 1,
// "Sales" passes but "Works", held by 2, is refused.
const OrganizationCase kOrganizationCases[] = {
    {"French name only is copied", true, org("", "Bureau"), 0, true, UnitBox::None, "", "Bureau", "Bureau"},
    {"English name only is copied", false, org("Office ", ""), 0, true, UnitBox::None, "", "Office ", "Office"},
    {"blank names are empty", true, org("  ", " "), 0, false, UnitBox::EnglishName,
     "You must specify a name for the organization!", "  ", " "},
    {"blank names, French user", false, org("", ""), 0, false, UnitBox::FrenchName,
     "Vous devez spécifier le nom de l'organisation!", "", ""},
    {"address, city and country empty: the address first", true, org("Office", "Bureau", "", "", "ON", ""), 0,
     false, UnitBox::AddressLine1, "You must specify an address", "Office", "Bureau"},
    {"city", true, org("Office", "Bureau", "1 Main", " "), 0, false, UnitBox::City, "You must specify a city",
     "Office", "Bureau"},
    {"state", false, org("Office", "Bureau", "1 Main", "Ottawa", ""), 0, false, UnitBox::State,
     "Vous devez spécifier l'état", "Office", "Bureau"},
    {"country", true, org("Office", "Bureau", "1 Main", "Ottawa", "ON", ""), 0, false, UnitBox::Country,
     "You must specify a country", "Office", "Bureau"},
    {"English name of another, blanks around", true, org(" Sales ", "Bureau"), 0, false, UnitBox::EnglishName,
     "The English name you specified for the organization has already been used in fiscal year 2026!", " Sales ",
     "Bureau"},
    {"French name of an inactive one", true, org("Office", "Travaux"), 0, false, UnitBox::FrenchName,
     "The French name you specified for the organization has already been used in fiscal year 2026!", "Office",
     "Travaux"},
    {"French user, French name taken", false, org("Office", "Ventes"), 0, false, UnitBox::FrenchName,
     "Le nom français de l'organisation a déjà été utilisé au cours de l'année fiscale 2026!", "Office", "Ventes"},
    {"a French name equal to an English one is fair", true, org("Office", "Sales"), 0, true, UnitBox::None, "",
     "Office", "Sales"},
    {"letter case makes another name", true, org("SALES", "ventes"), 0, true, UnitBox::None, "", "SALES", "ventes"},
    {"both taken: the English message", false, org("Sales", "Ventes"), 0, false, UnitBox::EnglishName,
     "Le nom anglais de l'organisation", "Sales", "Ventes"},
    {"its own names unchanged", true, org("Sales", "Ventes"), 1, true, UnitBox::None, "", "Sales", "Ventes"},
    {"one of its names changed", false, org("Sales", "Commerce"), 1, true, UnitBox::None, "", "Sales", "Commerce"},
    {"another's name while modifying", true, org("Works", "Ventes"), 1, false, UnitBox::EnglishName,
     "The English name", "Works", "Ventes"},
    // A name pasted from a spreadsheet: each TAB or line break a blank.
    {"pasted TAB and line break", true, org("North\tOffice", "Bureau\r\nNord"), 0, true, UnitBox::None, "",
     "North Office", "Bureau  Nord"},
    {"a pasted TAB is copied as a blank", false, org("", "Bureau\tNord\x1b"), 0, true, UnitBox::None, "",
     "Bureau Nord", "Bureau Nord "},
};

// Makes one test of each row, so a new row needs no other code. Without it the TEST_P body would
// have no case to run.
INSTANTIATE_TEST_SUITE_P(Cases, OrganizationValidationTest, ::testing::ValuesIn(kOrganizationCases));

// Unlike the organisation rows, these hold no names expected after the check; copying a name to
// the empty box shows only through its effect on the result.
struct DepartmentCase {
    const char* what;
    bool english;
    const char* englishName;
    const char* frenchName;
    // 0 means that no organisation is chosen.
    qint32 organization;
    qint32 recordId;
    bool valid;
    UnitBox focus;
    const char* message;
};

// Listed departments: 10 "Payroll"/"Paie", 11 "Audit"/"Vérification".
const std::vector<UnitEntry> kDepartments = {{10, "Payroll", "Paie", 1, true}, {11, "Audit", "Vérification", 1, false}};

void PrintTo(const DepartmentCase& c, std::ostream* os) { *os << c.what; }

class DepartmentValidationTest : public TallyraTest, public ::testing::WithParamInterface<DepartmentCase> {};

// Same steps as for organisations, with the chosen organisation's id passed beside the names and
// kDepartments as the list to search for duplicates.
TEST_P(DepartmentValidationTest, GivesTheMessageAndTheBoxToCorrect) {
    const DepartmentCase& c = GetParam();
    modCommon::gblnEnglish = c.english ? -1 : 0;
    modCommon::gsFiscalYear = "2026";
    const Validation v = ValidateDepartment(c.englishName, c.frenchName, c.organization, kDepartments, c.recordId);
    EXPECT_EQ(v.valid, c.valid) << v.message.toStdString();
    EXPECT_EQ(v.focus, c.focus);
    expectMessage(v.message, c.message);
}

// In "a copied name is checked", "Paie" fills the empty English box, where no department uses it,
// and is then refused in French because department 10 has it. With id 10, "Payroll" is the
// record's own name and "Salaires" is free, so that row passes, while "Audit" belongs to 11 and is
// refused.
const DepartmentCase kDepartmentCases[] = {
    {"the organisation before the names", true, "", "", 0, 0, false, UnitBox::ParentList,
     "You must specify the organization under which the department is grouped!"},
    {"blank names", false, " ", "", 1, 0, false, UnitBox::FrenchName, "Vous devez spécifier le nom du département!"},
    {"a copied name is checked", true, "", "Paie", 1, 0, false, UnitBox::FrenchName, "The French name"},
    {"case counts", true, "payroll", "paie", 1, 0, true, UnitBox::None, ""},
    {"French name per language", true, "Office", "Vérification ", 1, 0, false, UnitBox::FrenchName,
     "The French name you specified for the department has already been used in fiscal year 2026!"},
    {"both taken: the English message", false, "Payroll", "Paie", 1, 0, false, UnitBox::EnglishName,
     "Le nom anglais du département a déjà été utilisé au cours de l'année fiscale 2026!"},
    {"its own names", true, "Payroll", "Paie", 1, 10, true, UnitBox::None, ""},
    {"renamed in the other language only", true, "Payroll", "Salaires", 1, 10, true, UnitBox::None, ""},
    {"another's name while modifying", true, "Audit", "Paie", 1, 10, false, UnitBox::EnglishName, "The English"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DepartmentValidationTest, ::testing::ValuesIn(kDepartmentCases));

// ValidateGroup receives no list of existing groups and no record id, so it has nothing to compare
// a name with. Three calls are enough here instead of a table.
TEST_F(TallyraTest, GroupNeedsADepartmentBeforeItsNamesAndMayRepeatNames) {
    modCommon::gblnEnglish = -1;
    Validation v = ValidateGroup("", "Équipe A", 0);
    EXPECT_FALSE(v.valid);
    EXPECT_EQ(v.focus, UnitBox::ParentList);
    EXPECT_EQ(v.message, "You must specify to which department the group is associated!");
    EXPECT_EQ(v.englishName, "Équipe A") << "the copy comes before the department test";
    // Any department id other than 0 gets past the first test, so the blank names are now what is
    // refused.
    v = ValidateGroup(" ", "", 5);
    EXPECT_EQ(v.focus, UnitBox::EnglishName);
    EXPECT_EQ(v.message, "You must specify a name for the group!");
    // One name is enough: the empty French box is no reason to refuse.
    EXPECT_TRUE(ValidateGroup("Team", "", 5).valid);
}

} // namespace
