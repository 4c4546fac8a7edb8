// The input rules of the general and security boxes: each box's key
// filter (typed keys; pasted text passes whole, but into a box of digits)
// and what leaving it does.
#include "employees/frmEmployees.h"

#include "core/TextProcedures.h"
#include "core/modCommon.h"
#include "ui/KeyFilters.h"
#include "ui/NumberLimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace modCommon;

// Sets what may be typed into the boxes and tidies their text afterwards. ConnectInputRules gives
// each listed box a key filter, adds a number limit to the hourly rate, and has the window watch
// six boxes; LeaveBox holds the rewriting rule for those same six.
void frmEmployees::ConnectInputRules() {
    const std::pair<QWidget*, KeyFilter> filters[] = {
        {txtName, KeyFilter::PersonName},
        {txtFirstName, KeyFilter::PersonName},
        {txtEmployeeID, KeyFilter::FreeText},
        {txtAddressLine1, KeyFilter::FreeText},
        {txtPostalCode, KeyFilter::FreeText},
        {txtCity, KeyFilter::FreeText},
        // Takes the address filter, so "New York" can be typed.
        {txtStateProvince, KeyFilter::FreeText},
        {txtCountry, KeyFilter::FreeText},
        {txtPhoneHome, KeyFilter::Phone},
        {txtPhoneWork, KeyFilter::Phone},
        {txtEMail, KeyFilter::EMail},
        {txtComment, KeyFilter::FreeText},
        {txtHourlyRate, KeyFilter::Decimal},
        {txtUserName, KeyFilter::Login},
        {txtPassword, KeyFilter::Login},
        {cboBirthDay, KeyFilter::Digits},
        {cboBirthMonth, KeyFilter::Digits},
        {cboBirthYear, KeyFilter::Digits},
        {cboHireDay, KeyFilter::Digits},
        {cboHireMonth, KeyFilter::Digits},
        {cboHireYear, KeyFilter::Digits},
    };
    for (const auto& [box, filter] : filters) InstallKeyFilter(box, filter, PastedText::Whole);
    ui::InstallNumberLimit(txtHourlyRate, numbertext::kMostHourlyRate, numbertext::kWithDecimalPoint);
    // A box given a new rule in LeaveBox must join this list too, or the window does not see its
    // events through this filter.
    for (QLineEdit* box : {txtName, txtFirstName, txtPostalCode, txtUserName, txtPassword, txtHourlyRate})
        box->installEventFilter(this);
}

void frmEmployees::LeaveBox(QLineEdit* box) {
    const QString text = box->text();
    if (box == txtName || box == txtFirstName) {
        // An empty name is left alone, so gsCapitalizedName is not touched.
        if (text.isEmpty()) return;
        // The result comes back through the shared gsCapitalizedName, so it must be read before
        // another call replaces it.
        CapitalizeName(text);
        box->setText(gsCapitalizedName);
    } else if (box == txtPostalCode || box == txtUserName || box == txtPassword) {
        // An empty rate skips the last branch and stays empty, not turned into a number.
        box->setText(text.toUpper());
    } else if (box == txtHourlyRate && !text.isEmpty()) {
        box->setText(employees::TwoDecimals(employees::LeadingNumber(text)));
    }
}
