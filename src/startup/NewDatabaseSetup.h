#pragma once
// The first content of a new main database and its Configuration row.
// The main database's rows (the first fiscal year, the administrator, the
// eight system categories, the identification row) are written in one
// transaction, and the Configuration row only once they are committed: a
// failure leaves no row behind in either file, and a run cut short never
// leaves a configuration that names an empty database.
#include "db/DaoError.h"
#include "startup/SetUpWizardInputs.h"

#include <QString>
#include <array>
#include <functional>

namespace newdatabase {

struct Input {
    bool english = true;
    QString databaseLocation;  // the main database file
    QString fiscalYearName;
    qint32 startDate = 0;
    qint32 endDate = 0;
    QString adminFamilyName;
    QString adminFirstName;
    QString adminPhoneNumber;
    QString adminPassword;
    std::array<wizardinputs::CategoryInput, 4> categories;  // Vacation, Sick, Personal time, Doctor
};

// The database chosen for a new one already holds a fiscal year, an
// employee, a category or an identification row (3204).
class HoldsData : public dao::DaoError {
public:
    explicit HoldsData(const QString& location);
    const QString& location() const { return location_; }

private:
    QString location_;
};

// Writes everything; throws dao::DaoError on the first failure, after
// undoing what it wrote. The default workspace is closed afterwards.
// A database that holds data is refused (HoldsData) and left untouched.
void Write(const Input& input);

// The system categories by SystemName, in the order they are added.
extern const std::array<const char*, 8> kSystemNames;

// Tests inject a failure at a named write: the hook runs just before each
// write ("FiscalYears", "Employees", "Categories:<SystemName>",
// "Identification", "Commit", then "Configuration") and may throw.
using WriteHook = std::function<void(const QString& write)>;
void setWriteHook(WriteHook hook);

} // namespace newdatabase
