#pragma once
// Main databases of the older levels with a few rows each, a login window
// with its progress box, and a dump of a whole file to prove what changed.
#include "ui/DataWindow.h"
#include "db/DatabaseSchema.h"
#include "support/TallyraTest.h"

#include <QTextEdit>
#include <QWidget>

// What the login dialog offers the upgrades: its data control and the
// progress box that covers it.
class UpgradeLoginWindow : public QWidget, public DataWindow {
public:
    UpgradeLoginWindow();
    QTextEdit* txtProgress;
};

class UpgradeTest : public TallyraTest {
protected:
    static constexpr const char* kKey = "k3y";

    void SetUp() override;
    void TearDown() override;

    // "Tallyra.mdb" at the level, with the rows of every case below.
    void createFixture(schema::Level level);
    // Runs statements on the main database through a workspace of its own.
    void exec(const QString& sql);
    dao::Database openOwn(const QString& file = QStringLiteral("Tallyra.mdb"));
    // The login's confirmation: connect, then the check, which should not
    // end the program.
    void runCheck(DataWindow& login);
    // Every schema entry and every row of every table, as text.
    QStringList dump(const QString& file = QStringLiteral("Tallyra.mdb"));
    // One column of a table by RecordID, as text ("null" for no value).
    QStringList column(const QString& table, const QString& name);
    QStringList filesInFolder() const;

private:
    int savedBusyTimeout_ = 0;
};
