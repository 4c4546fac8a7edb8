#pragma once
// An employee's rights profile: the grid of five levels by three
// strengths, the approval authority, three other flags and five module
// accesses, each 0 or 1. The grant rule says which of them the logged-in
// user may give; the cascade keeps a grid consistent while it is edited.
#include <QString>
#include <array>

namespace employees {

// Rows of the grid, widest first; Self (the employee's own records) stands
// apart from the four unit levels.
enum class Level { Global, Organization, Department, Group, Self };
// Columns of the grid: view, add, add-modify-cancel.
enum class Strength { Read, Create, Modify };
constexpr int kLevels = 5;
constexpr int kStrengths = 3;

enum class Privilege {
    IsAuthorizedToApprove,
    AccessToRestrictedCategory,
    CanViewComments,
    CanGenerateReports,
    AccessToDepartmentsModule,
    AccessToGroupsModule,
    AccessToEmployeesModule,
    AccessToCategoriesModule,
    AccessToEntitlementsModule,
};
constexpr int kPrivileges = 9;

template <typename T>
struct ProfileOf {
    std::array<std::array<T, kStrengths>, kLevels> levels{};
    std::array<T, kPrivileges> privileges{};

    T& at(Level l, Strength s) { return levels[size_t(l)][size_t(s)]; }
    T at(Level l, Strength s) const { return levels[size_t(l)][size_t(s)]; }
    T& at(Privilege p) { return privileges[size_t(p)]; }
    T at(Privilege p) const { return privileges[size_t(p)]; }
    bool operator==(const ProfileOf&) const = default;
};
// The stored flags (0 or 1).
using Profile = ProfileOf<qint16>;
// Which flags a user may give.
using GrantMask = ProfileOf<bool>;

QString LevelColumn(Level level, Strength strength);
QString PrivilegeColumn(Privilege privilege);

// The grant rule from the logged-in user's own rights in modCommon: unit
// levels as he holds them, global levels and modules for the administrator
// alone, the approval authority only by his own flag, the employee's own
// view never (every employee has it).
GrantMask GrantRule();

// Whether the mask lets the user give every flag `held` carries, the
// own-records view (every employee's) aside: the rule for setting that
// person's password, which lets the setter act as her.
bool GrantsEveryRight(const GrantMask& mask, const Profile& held);

// The profile about to be saved, with every flag the user may not give put
// back to its stored value (a modification) or to its add value (0, and 1
// for the own-records view), whatever the boxes showed.
Profile KeepUngranted(const Profile& edited, const GrantMask& mask, const Profile* stored);

// Ticking a grid box ticks the weaker boxes of its row and the same or
// weaker boxes of every narrower unit row; clearing one clears the stronger
// boxes of its row and the same or stronger boxes of every wider unit row.
// The Self row cascades within itself only.
void Cascade(Profile& profile, Level level, Strength strength, bool ticked);

// One level number per row for the summary: 3 modify, 2 create, 1 read,
// 0 none; the Self row reads 1 at least.
int LevelNumber(const Profile& profile, Level level);

} // namespace employees
