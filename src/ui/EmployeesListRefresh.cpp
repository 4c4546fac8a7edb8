/*
 * Checks whether a year's cached employee list is stale and rebuilds it if so.
 * RefreshEmployeesList turns the host's flags into rebuild options, and scope objects undo the
 * hourglass and the notice on return or exception. Database errors from the check, the
 * reconnection or the rebuild reach one outer handler, which shows them and yields nullopt.
 */
#include "ui/EmployeesListRefresh.h"

#include "core/modCommon.h"
#include "ui/InputsLock.h"
#include "ui/ErrorGuard.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <optional>

using namespace modCommon;

namespace {

// These classes share no base with a text setter, so each is tried in turn; a widget of another
// type is left unchanged.
void setNotice(QWidget* box, const QString& text) {
    if (auto* t = qobject_cast<QTextEdit*>(box)) t->setPlainText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(box)) p->setPlainText(text);
    else if (auto* l = qobject_cast<QLabel*>(box)) l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(box)) e->setText(text);
}

// Hides the notice on every way out. While it lets events run, the window's
// inputs wait: a click queued meanwhile never runs inside the rebuild.
class NoticeShown {
public:
    explicit NoticeShown(QWidget* box) : box_(box) {
        if (!box_) return;
        // Taken before events run below. As a member it is released only after the destructor's
        // body has hidden the box.
        inputs_.emplace(box_->window(), box_);
        setNotice(box_, employeeslist::RebuildNoticeText(gblnEnglish == -1));
        box_->setVisible(true);
        // Lets the notice paint before the rebuild occupies this thread.
        QCoreApplication::processEvents();
    }
    ~NoticeShown() {
        if (box_) box_->setVisible(false);
    }
    NoticeShown(const NoticeShown&) = delete;
    NoticeShown& operator=(const NoticeShown&) = delete;

private:
    QWidget* box_;
    std::optional<ui::InputsLock> inputs_;
};

} // namespace

std::optional<employeeslist::RebuildResult> RefreshEmployeesList(const EmployeesListHost& host, qint16 fiscalYear) {
    employeeslist::RebuildOptions options;
    options.countActiveOnly = host.countActiveOnly;
    // Left unset, options.reconnect also tells the stale check below that it may not retry.
    if (host.reconnectAndRetry)
        options.reconnect = [&host] {
            host.window.ConnectToDatabase();
            return host.window.datAbsence.database();
        };
    try {
        dao::Database db = host.window.datAbsence.database();
        bool stale = false;
        try {
            stale = employeeslist::IsStale(db, fiscalYear);
        } catch (const dao::DaoError& e) {
            // Retries once, and only after an error that a new connection can cure; a second
            // failure leaves for the outer handler.
            if (!options.reconnect || !IsReconnectError(e.number())) throw;
            // The new handle replaces db because the rebuild further down uses it too.
            db = options.reconnect();
            stale = employeeslist::IsStale(db, fiscalYear);
        }
        if (!stale) return employeeslist::RebuildResult{};
        std::optional<WaitCursor> wait;
        if (host.hourglass) wait.emplace();
        NoticeShown notice(host.txtProgress);
        return employeeslist::ReloadEmployeesList(db, fiscalYear, options);
    } catch (const dao::DaoError& e) {
        ShowRecoverableError(e);
        return std::nullopt;
    }
}
