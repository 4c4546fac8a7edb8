#pragma once
// Which categories an employee or a unit may use: the active categories of
// the year that his department uses (a link with IsUsed 1), or, without a
// department, the active public ones; hidden categories only for users who
// may see them. One query serves every list that offers categories; each
// list adds its own entries around it.
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace categories {

struct AvailableCategory {
    qint32 id = 0;
    QString name;        // current language, trimmed
    QString systemName;  // as stored
    bool restricted = false;
    bool timeBank = false;
    QString code;         // as stored; empty when Null
    QVariant colourCode;  // CategoryColorCode as stored
};

struct AvailabilityInput {
    qint16 fiscalYear = 0;
    qint32 department = 0;  // 0 = no department
    bool seesHidden = false;
    bool english = true;
};

// The shared state's values: giFiscalYear, glDepartment,
// giAccessToRestrictedCategory and gblnEnglish.
AvailabilityInput CurrentAvailability();

// The rule itself, ordered by the current language's name (then id).
// A failed read throws: it is never an empty answer.
std::vector<AvailableCategory> AvailableCategories(dao::Database db, const AvailabilityInput& in);

// Whether one category is, as the database holds it now, one that the rule
// offers in the year to `department` (hidden categories aside: their right
// is asked apart). Writes that took it from a list read earlier ask this
// inside their transaction. A failed read throws.
bool IsAvailableNow(dao::Database db, qint16 fiscalYear, qint32 department, qint32 category);

// The attendance dialog's and main window's lists: "(All categories)"
// (id 0) first, then the rule.
std::vector<AvailableCategory> CategoryFilterEntries(dao::Database db, const AvailabilityInput& in);
QString AllCategoriesText();

// The category picker of reports and schedules: by the user's read level
// (global: every active category of the year; organisation: the public
// ones; else the department's links); time-bank categories never listed.
std::vector<AvailableCategory> PickerCategories(dao::Database db, const AvailabilityInput& in, bool globalRead,
                                                bool organizationRead);

// The import wizard: the rule's categories with the time-bank ones kept
// apart (their system names tell which bank each one is).
struct ImportCategories {
    std::vector<AvailableCategory> listed;
    std::vector<AvailableCategory> timeBank;
};
ImportCategories ImportWizardCategories(dao::Database db, const AvailabilityInput& in);

} // namespace categories
