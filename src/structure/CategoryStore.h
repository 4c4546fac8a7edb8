#pragma once
// Adding, modifying and deactivating a category, each as one transaction:
// the row, its department links, its entitlement rows and their history
// copies are all written, or none of them.
#include "db/Dao.h"
#include "structure/CategoryEntitlements.h"
#include "structure/CategoryRules.h"
#include "structure/NameInUse.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace categories {

// What the window holds for a category.
struct CategoryInput {
    QString englishName;  // trimmed before it is stored
    QString frenchName;
    QString code;  // stored as typed
    quint32 colour = kWhite;
    EntitlementType type = EntitlementType::None;
    float standardEntitlement = 0;  // decimal hours; 0 unless standard
    int constitutesAnAbsence = 1;
    int restricted = 0;
    int carryOver = 0;
    int isPublic = 1;
    // Active departments whose tick was cleared (used only when not public).
    std::vector<qint32> untickedDepartments;
    bool operator==(const CategoryInput&) const = default;
};

// The category as the window showed it: the write is refused when the row
// changed meanwhile (modified or deactivated from another workstation).
struct ShownCategory {
    qint32 recordId = 0;
    QString systemName;
    int timeBankRelated = 0;
    float standardEntitlement = 0;
    int carryOver = 0;
    bool hadEntitlement = false;
    QString modifiedBy;  // as read, the marks of its last change
    qint32 modifiedDate = 0;
    QString englishName;
    QString frenchName;
    // Every column of the row, and the tick of each department shown (null
    // without a link), as read: who changed it and when stay the same for
    // a second change by the same user that day, so the write compares
    // these themselves.
    std::vector<QVariant> row;
    std::vector<std::pair<qint32, QVariant>> ticks;
    // A column of the row as read (null when the row was not read).
    QVariant value(const QString& column) const;
};

struct Author {
    qint16 fiscalYear = 0;
    QString user;
    qint32 today = 0;
};

// Reads a category for showing, with the ticks of `departments`, in one
// read of its row; throws 3021 when it does not exist.
ShownCategory ReadCategory(dao::Database db, qint32 recordId, const std::vector<qint32>& departments = {});

// Adds the category with its links and entitlement rows; its new id.
// `names`, when given, asks the names again inside the write's transaction
// (NameInUse: nothing written), as ModifyCategory's.
qint32 AddCategory(dao::Database db, const CategoryInput& in, const Author& by, const ProgressNotice& notice = {},
                   const structure::NameCheck& names = {});

enum class WriteResult { Written, ChangedMeanwhile };

// Modifies the shown category: history copy, row, entitlement effects by
// the rule table, links, and the rule's Active on every entitlement row.
WriteResult ModifyCategory(dao::Database db, const ShownCategory& shown, const CategoryInput& in, const Author& by,
                           const ProgressNotice& notice = {}, const structure::NameCheck& names = {});

// Deactivates a user category (the caller refuses system categories).
WriteResult DeactivateCategory(dao::Database db, const ShownCategory& shown, const Author& by);

// Rewrites a category's links: one row for every department of the year,
// inactive ones included; unticked departments unused unless public. An
// active department not among `listed` (the departments the window showed)
// keeps the link it has.
void UpdateCategoriesDepartments(dao::Database db, qint32 categoryId, const CategoryInput& in, qint16 fiscalYear,
                                 const std::vector<qint32>& listed = {});

// Which entitlement procedures a modification runs.
struct EntitlementEffects {
    bool update = false;          // amount and carry-over on every row
    bool updateCarryOver = false; // carry-over alone
    bool deactivate = false;
    bool createWhenNone = false;
};
EntitlementEffects EffectsOfModification(const ShownCategory& shown, const CategoryInput& in);

inline const QString kDeactivatedName = QStringLiteral("«DEACTIVATED»");

} // namespace categories
