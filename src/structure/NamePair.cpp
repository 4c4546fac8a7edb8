/*
 * Prepares a pair of names for saving, filling a blank one from the other.
 */
#include "structure/NamePair.h"

#include "ui/OneLineText.h"

namespace structure {

bool IsBlankName(const QString& name) { return ui::OneLineText(name).trimmed().isEmpty(); }

NamePair FilledNames(const QString& englishName, const QString& frenchName) {
    NamePair names{ui::OneLineText(englishName), ui::OneLineText(frenchName)};
    if (IsBlankName(names.english) && !IsBlankName(names.french)) names.english = names.french.trimmed();
    // Finds nothing to do when the line above has filled the English name.
    if (IsBlankName(names.french) && !IsBlankName(names.english)) names.french = names.english.trimmed();
    return names;
}

} // namespace structure
