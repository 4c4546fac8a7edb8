/*
 * Decides what a category picker says and accepts, and keeps the answer. The global flags give the
 * mode, and the mode governs the captions, the marking of hidden categories and the limit on
 * ticks. WriteCategoryAnswer then stores the ticked items in a list of ids, fixed slots and two
 * texts, and reports read the ids back through SelectedCategoryIds.
 */
#include "reports/CategoryChoice.h"

#include "core/modCommon.h"
#include "reports/PickerCallers.h"

using namespace modCommon;

namespace pickers {

namespace {
const QString kHiddenMark = QStringLiteral(" ***");

// The one list behind the writing, clearing and reading functions below, created on first use.
std::vector<qint32>& selectedIds() {
    static std::vector<qint32> ids;
    return ids;
}

QString pick(bool english, const char* en, const char* fr) {
    return english ? QString::fromUtf8(en) : QString::fromUtf8(fr);
}
} // namespace

// The flags use -1 for true and are tried in order, so the report flag wins over the other two.
// Weekly variance counts only together with the report flag.
CategoryMode CurrentCategoryMode() {
    if (gblnSelectCategories == -1) return gblnWeeklyVariance == -1 ? CategoryMode::WeeklyVariance : CategoryMode::Report;
    if (gblnScheduleCategories == -1) return CategoryMode::Schedule;
    if (gblnSelectRequestCategories == -1) return CategoryMode::RequestForm;
    return CategoryMode::None;
}

bool MarksHidden(CategoryMode mode) { return mode == CategoryMode::Report || mode == CategoryMode::RequestForm; }

bool OffersSelectAll(CategoryMode mode) { return mode == CategoryMode::Report || mode == CategoryMode::Schedule; }

CategoryCaptions CategoryCaptionsFor(CategoryMode mode, bool english) {
    CategoryCaptions c;
    c.window = pick(english, "Selecting categories", "Sélection de catégories");
    c.cancel = pick(english, "Cancel", "Annuler");
    switch (mode) {
    case CategoryMode::RequestForm:
        c.instructions = pick(english, "Select the categories to be included in your request for leave from the following list",
                              "Sélectionnez les catégories que vous souhaitez inclure dans votre demande de congé dans la "
                              "liste ci-dessous");
        break;
    case CategoryMode::Schedule:
        c.instructions = pick(english, "Select the categories to be included in your schedule from the following list",
                              "Sélectionnez les catégories que vous souhaitez inclure dans votre horaire dans la liste "
                              "ci-dessous");
        break;
    // Serves the report, the weekly variance and the mode with no flag set.
    default:
        c.instructions = pick(english, "Select the categories to be included in your report from the following list",
                              "Sélectionnez les catégories que vous souhaitez inclure dans votre rapport dans la liste "
                              "ci-dessous");
        break;
    }
    return c;
}

// An empty result means the number of ticks is accepted. The limits are inclusive: five categories
// pass for the weekly variance and a sixth is refused.
std::optional<QString> TickRefusal(CategoryMode mode, int ticked, bool english) {
    if (mode == CategoryMode::WeeklyVariance && ticked > 5)
        return pick(english, "The weekly variance report only allows for cinq categories of attendance!",
                    "Le RAPPORT HEBDOMADAIRE DE FLUCTUATION PAR CATÉGORIES D'ABSENTÉISME ne peut contenir plus de "
                    "cinq catégories d'absentéisme!");
    if (mode == CategoryMode::Schedule && ticked > 25)
        return pick(english, "You cannot generate a schedule which includes more than 25 categories of attendance!",
                    "Vous ne pouvez générer un horaire qui contienne plus de 25 catégories d'absentéisme!");
    return std::nullopt;
}

QString CategoryItemText(const ListItem& item, CategoryMode mode) {
    return item.hidden && MarksHidden(mode) ? item.text + kHiddenMark : item.text;
}

// Replaces the whole previous answer. The two hidden-category flags are reset and set only for a
// report with members; otherwise they keep their values.
void WriteCategoryAnswer(const std::vector<ListItem>& ticked) {
    ReportMembers* report = callers().reports.members;
    const bool reportFlags = gblnSelectCategories == -1 && report;
    if (reportFlags) report->mblnHiddenCatgFound = report->mblnIncludeHiddenCatg = false;
    QStringList ids, names;
    std::vector<qint32>& all = selectedIds();
    all.clear();
    glSelectedCategories.fill(0);
    for (const ListItem& item : ticked) {
        // The last slot is never filled, so a 0 always ends the ids. Ids that find no slot are
        // still kept in the list and the texts.
        if (all.size() < glSelectedCategories.size() - 1) glSelectedCategories[all.size()] = item.id;
        all.push_back(item.id);
        ids << QString::number(item.id);
        names << item.text;
        // Hidden is the category's flag, never a name that happens to end in
        // three asterisks.
        if (reportFlags && item.hidden) report->mblnHiddenCatgFound = report->mblnIncludeHiddenCatg = true;
    }
    // With nothing ticked this is a bare pair of brackets, not an empty text.
    gsSelectedCategories = QLatin1Char('(') + ids.join(QStringLiteral(", ")) + QLatin1Char(')');
    gsSelectedCategoryNames = names.join(QLatin1Char('^'));
}

// Empties the slots and the list, but leaves the two texts of the last answer as they were.
void ClearCategorySlots() {
    for (size_t i = 0; i <= 25; ++i) glSelectedCategories[i] = 0;
    selectedIds().clear();
}

// Refers to the live list, so its contents change with the next answer or clearing.
const std::vector<qint32>& SelectedCategoryIds() { return selectedIds(); }

} // namespace pickers
