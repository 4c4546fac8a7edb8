#pragma once
// A main window over a fresh main database, with its hooks recording what
// they were asked to run instead of showing the windows of other areas.
#include "support/EngineTest.h"

#include "core/modCommon.h"
#include "main/MainWindowHooks.h"
#include "main/frmMain.h"

#include <QAction>
#include <QStringList>
#include <functional>
#include <memory>

class MainWindowTest : public MainDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fiscal year row; its RecordID.
    qint16 addYear(const QString& name, int start, int end, int closed = 0);
    // An employee row of `year` with every right in `rights` at 1 (column
    // names); its RecordID.
    qint32 addEmployee(qint16 year, const QString& login, const QStringList& rights = {}, int organization = 1,
                       int department = 0, int group = 0);
    // Logs `login` in as the start-up does, in year `year`.
    void logIn(qint32 recordId, const QString& login);
    // A new main window, loaded.
    frmMain& window();

    // One event of the program, under its event guard; false when the
    // program ended.
    static bool asEvent(const std::function<void()>& action);
    // What was shown since `from`: messages' titles and texts, forms.
    QStringList messagesSince(size_t from) const;
    QStringList formsSince(size_t from) const;
    bool formShownSince(size_t from, const QString& form) const;

    bool enabled(const char* item) { return window().menuItem(QLatin1String(item))->isEnabled(); }
    bool visible(const char* item) { return window().menuItem(QLatin1String(item))->isVisible(); }

    QStringList ran;  // hooks run, in order
    std::unique_ptr<frmMain> main_;
};
