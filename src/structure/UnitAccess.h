#pragma once
// Who may keep the units of a year: the unit's module right of the logged-in
// user, in a fiscal year that is not closed. Asked when a unit window opens
// and again inside every write, so the menu is never the only check.
#include "db/Dao.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace structure {

enum class UnitKind { Organization, Department, Group };

// Why the logged-in user may not keep units of this kind in the displayed
// year (in the current language), or nothing when he may. Reads the year's
// closing date from the database, so a year closed at another workstation
// counts.
std::optional<QString> UnitAccessRefusal(dao::Database db, UnitKind kind);

// Why a reactivation that re-enables employees is refused: the employees
// module right is missing.
std::optional<QString> EmployeeReactivationRefusal();

// Raised by a write that the access check refuses; nothing was written.
class AccessDenied : public std::exception {
public:
    explicit AccessDenied(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return "access denied"; }

private:
    QString text_;
};

// Whether the displayed year is closed as the database holds it now (read
// inside the caller's transaction: another workstation may have closed it).
bool YearClosedInDatabase(dao::Database db);
// Throws AccessDenied, naming the year's list of `listName` (plural, in the
// current language), when the year is closed as the database holds it.
void RequireYearOpenAtWrite(dao::Database db, const QString& listName);

// At a write, the rights of now, read inside the caller's transaction:
// throws AccessDenied with `refusal` when the acting user's row is gone,
// deactivated or renamed, or no longer allows what `allowed` asks.
void RequireAllowedNow(dao::Database db, const std::function<bool()>& allowed, const QString& refusal);

// Throws AccessDenied when UnitAccessRefusal gives a reason.
void RequireUnitAccess(dao::Database db, UnitKind kind);

} // namespace structure
