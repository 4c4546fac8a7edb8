#pragma once
// The lists of the criteria picker, without its window: the live units and
// employees of the displayed fiscal year that the logged-in user may read,
// and the categories his read level offers, each ordered by the name in the
// language. Values always go to the database as parameters.
#include "db/Dao.h"

#include <QString>
#include <vector>

namespace pickers {

enum class UnitList { Organizations, Departments, Groups, Employees };

struct ListItem {
    QString text;
    qint32 id = 0;
    bool hidden = false;  // a hidden category (its Restricted flag)
    bool operator==(const ListItem&) const = default;
};

// The units or employees of the list that the user's own read reach holds.
// A failed read raises the engine's error; it never passes for an empty list.
std::vector<ListItem> ReadUnitList(dao::DataControl& control, UnitList list, bool english);

// Whether an id preset by a menu is one the user's list would offer.
bool ListOffers(dao::DataControl& control, UnitList list, qint32 id);

// The active categories of the year that are not time-bank categories, by
// the user's read level: every one with global read, the public ones with
// organisation read, else those the calendar selection's department uses;
// hidden ones only with the right to see them.
std::vector<ListItem> ReadCategoryList(dao::DataControl& control, bool english);

} // namespace pickers
