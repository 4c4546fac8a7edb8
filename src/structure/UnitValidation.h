#pragma once
// The checks of a typed unit before it is written, with no widget: the name
// left empty takes the other language's, then the first failing test gives
// its message and the box to correct. Names are compared without their
// surrounding blanks, and a name of blanks counts as empty.
#include "structure/NameInUse.h"
#include "structure/UnitStore.h"

#include <QString>
#include <vector>

namespace structure {

// The box (or list) that receives the focus after a refusal.
enum class UnitBox { None, EnglishName, FrenchName, AddressLine1, City, State, Country, ParentList };

struct Validation {
    bool valid = false;
    UnitBox focus = UnitBox::None;
    QString message;  // shown under "ERROR:" / "ERREUR:"
    // The two name boxes after the copy from the other language.
    QString englishName;
    QString frenchName;
};

// Every language's name is compared with the same language's names of the
// listed units other than `recordId` (0 when adding), exactly and with case
// counting. Messages follow the current language (gblnEnglish).
Validation ValidateOrganization(const OrganizationFields& typed, const std::vector<UnitEntry>& listed,
                                qint32 recordId);
Validation ValidateDepartment(const QString& englishName, const QString& frenchName, qint32 organizationId,
                              const std::vector<UnitEntry>& listed, qint32 recordId);
// The duplicate test of the two checks above, alone: each name without
// its surrounding blanks against the same language's names of `listed`
// other than `recordId`, exactly, case counting.
TakenNames UnitNamesTaken(const QString& englishName, const QString& frenchName,
                          const std::vector<UnitEntry>& listed, qint32 recordId);
// The same test at the write of an organisation or a department, on the
// list the window checks (every organisation of the year; every department
// of the year under an active organisation) as the database holds it then.
NameCheck UnitNamesCheck(UnitKind kind, const QString& englishName, const QString& frenchName, qint32 recordId);

// Group names may repeat; a department is required.
Validation ValidateGroup(const QString& englishName, const QString& frenchName, qint32 departmentId);

} // namespace structure
