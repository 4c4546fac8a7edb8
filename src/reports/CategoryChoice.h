#pragma once
// The category modes of the criteria picker, without the window: which mode
// the shared state sets, how many ticks it allows, and the answer OK writes.
#include "reports/CriteriaLists.h"

#include <QString>
#include <optional>
#include <vector>

namespace pickers {

enum class CategoryMode { None, Report, WeeklyVariance, Schedule, RequestForm };

CategoryMode CurrentCategoryMode();

// Hidden categories carry " ***" in the report and request-form modes.
bool MarksHidden(CategoryMode mode);
// The select-all and de-select-all options are offered in the report and
// schedule modes only.
bool OffersSelectAll(CategoryMode mode);

struct CategoryCaptions {
    QString window, instructions, cancel;
};
CategoryCaptions CategoryCaptionsFor(CategoryMode mode, bool english);

// The refusal when `ticked` items would pass the mode's limit (five in the
// weekly variance report, 25 in a schedule); nothing when allowed.
std::optional<QString> TickRefusal(CategoryMode mode, int ticked, bool english);

// The item text: the name, and the hidden mark where the mode shows it.
QString CategoryItemText(const ListItem& item, CategoryMode mode);

// Writes the answer of the ticked items, in list order: gsSelectedCategories
// as "(12, 15)", glSelectedCategories from slot 0 ended by a 0, the chosen
// ids, and the report window's hidden-category flags in the report modes.
// The ids are what readers bind; the text is for showing and comparing.
void WriteCategoryAnswer(const std::vector<ListItem>& ticked);
// What the load clears: slots 0 to 25 and the chosen ids, so a cancel
// leaves no answer.
void ClearCategorySlots();

// The chosen categories of the last answer, in list order.
const std::vector<qint32>& SelectedCategoryIds();

} // namespace pickers
