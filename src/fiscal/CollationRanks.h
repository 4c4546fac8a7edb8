#pragma once
// Orders many texts by a collator at the cost of one key per text: long
// lists are sorted by small numbers instead of by the collator.
#include <QCollator>
#include <QStringList>

#include <vector>

namespace fiscal {

// The rank of each text: texts the collator finds equal share a rank, and
// a text that it puts before another has the lower one. Exactly the order
// of `collator.compare()`.
std::vector<int> CollationRanks(const QCollator& collator, const QStringList& texts);

} // namespace fiscal
