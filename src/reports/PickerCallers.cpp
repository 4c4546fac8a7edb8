/*
 * Keeps the one shared registry, built empty on first use.
 */
#include "reports/PickerCallers.h"

namespace pickers {

Callers& callers() {
    static Callers all;
    return all;
}

} // namespace pickers
