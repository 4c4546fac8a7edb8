/*
 * Judges and converts what was typed in the wizard, without touching a widget. The readiness rules
 * look at their arguments alone, while DecimalHours passes its values through modCommon's shared
 * time registers and clears them afterwards.
 */
#include "startup/SetUpWizardInputs.h"

#include "core/Environment.h"
#include "core/TimeConversion.h"
#include "core/modCommon.h"
#include "ui/OneLineText.h"

#include <QDate>
#include <QLocale>

namespace wizardinputs {

std::optional<FiscalYearSpan> FiscalYearFrom(const QString& yearText, const QString& monthText) {
    bool yearOk = false, monthOk = false;
    const int year = yearText.trimmed().toInt(&yearOk);
    const int month = monthText.trimmed().toInt(&monthOk);
    // The length is tested too, since 24 or 02024 would also convert to a number.
    if (!yearOk || !monthOk || yearText.trimmed().size() != 4) return std::nullopt;
    const QDate first(year, month, 1);
    if (!first.isValid()) return std::nullopt;
    // The end day is included, hence the minus 1: 2024 and 4 give 1 April 2024 to 31 March 2025.
    return FiscalYearSpan{dayNumber(first), dayNumber(first.addYears(1)) - 1};
}

QString FormatDate(qint32 day) {
    return environment().systemLocale().toString(dateFromDayNumber(day), QStringLiteral("dd-MMM-yyyy"));
}

bool FiscalYearReady(const QString& name, qint32 start, qint32 end, bool nonZeroForm) {
    const auto set = [nonZeroForm](qint32 d) { return nonZeroForm ? d != 0 : d > 0; };
    // A name of blanks would be saved empty.
    return !ui::OneLineText(name).trimmed().isEmpty() && set(start) && set(end);
}

bool CategoriesReady(const std::array<CategoryInput, 4>& categories) {
    for (const CategoryInput& c : categories)
        if (!c.ready()) return false;
    return true;
}

bool AdministratorReady(const QString& familyName, const QString& firstName, const QString& password) {
    return !familyName.isEmpty() && !firstName.isEmpty() && !password.isEmpty();
}

float DecimalHours(double hours, double minutes) {
    using namespace modCommon;
    if (hours == 0 && minutes == 0) return 0;
    giDays = 0;
    gsngHours = float(hours);
    gsngMinutes = float(minutes);
    gsTimeText.clear();
    gsngDecimalHours = 0;
    // Reads the registers filled above and leaves its answer in gsngDecimalHours, which must be
    // copied before the clearing below.
    ConvertTime();
    const float result = gsngDecimalHours;
    giDays = 0;
    gsngHours = gsngMinutes = gsngDecimalHours = 0;
    gsTimeText.clear();
    return result;
}

bool MinutesOutOfRange(const QString& minutes) { return LeadingNumber(minutes) > 59; }

} // namespace wizardinputs
