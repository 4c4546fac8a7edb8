#pragma once
// The English and French names of a category or a unit as they are saved:
// each on one line, and a name of blanks is an empty name, which takes the
// other language's name.
#include <QString>

namespace structure {

struct NamePair {
    QString english;
    QString french;
};

// Each name with its TABs, line breaks and other control characters made
// blanks; a name left empty or of blanks only gets the other one, trimmed.
// A typed name keeps its surrounding blanks (the saves trim them); when both
// are blank both stay so, and the caller refuses them.
NamePair FilledNames(const QString& englishName, const QString& frenchName);

// Whether a name is empty once its surrounding blanks are gone.
bool IsBlankName(const QString& name);

} // namespace structure
