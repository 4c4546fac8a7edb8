#pragma once
// The category window's test of names in use, with no widget: the window
// runs it on its list, and the add and modify writes again on the list as
// the database holds it inside their transaction.
#include "structure/NameInUse.h"

#include <QString>
#include <vector>

namespace categories {

// An active category of the year as the window lists it: its name in the
// current language, without its surrounding blanks.
struct ListedCategory {
    qint32 id = 0;
    QString name;
};

// The year's active categories as the window lists them, in the locale's
// order of their names in the current language (`english`).
std::vector<ListedCategory> ListedCategories(dao::Database db, qint16 year, bool english);

// Each typed name, trimmed, against every listed name but `self`'s,
// exactly (case counts); a match is excused when the box's text equals
// `originalName`, the shown category's name as loaded.
structure::TakenNames CategoryNamesTaken(const std::vector<ListedCategory>& listed, qint32 self,
                                         const QString& englishName, const QString& frenchName,
                                         const QString& originalName);

// The window's refusal of the English (or French) name in use.
QString CategoryNameTakenText(bool englishName);

// The same test at the write, on the year's active categories read then.
structure::NameCheck CategoryNamesCheck(qint32 self, const QString& englishName, const QString& frenchName,
                                        const QString& originalName);

} // namespace categories
