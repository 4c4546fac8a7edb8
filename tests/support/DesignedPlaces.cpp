/*
 * Looks up each listed control by object name anywhere below the window and compares its geometry
 * with the drawn rectangle, converted by twipsRect().
 */
#include "DesignedPlaces.h"

#include "ui/Twips.h"

#include <gtest/gtest.h>

void ExpectDesignedPlaces(const QWidget& window, std::initializer_list<DesignedPlace> places) {
    for (const DesignedPlace& p : places) {
        const auto* control = window.findChild<const QWidget*>(QLatin1String(p.name));
        // A missing control ends the check here; a misplaced one is recorded and the rest are
        // still compared.
        ASSERT_NE(control, nullptr) << p.name;
        EXPECT_EQ(control->geometry(), twipsRect(p.left, p.top, p.width, p.height)) << p.name;
    }
}
