#pragma once
// The confirmation summary shown before an employee row is written.
#include "employees/RightsProfile.h"

#include <QString>
#include <array>
#include <optional>

namespace employees {

struct SummaryInput {
    bool adding = true;
    QString firstName, familyName, staffNumber;
    // The selected unit texts; none when the unit member is 0.
    std::optional<QString> organization, department, group;
    bool irregularHours = false;
    // Per weekday (0 = Sunday): the day's total and its two total boxes.
    std::array<float, 7> hoursWorked{};
    std::array<QString, 7> totalHours, totalMinutes;
    QString loginName;
    Profile profile;
};

// The text in the current language.
QString SummaryText(const SummaryInput& input);

} // namespace employees
