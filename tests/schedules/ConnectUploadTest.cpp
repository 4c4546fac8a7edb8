// The connection dialog's upload mode on both engines, against a real FTP
// server on 127.0.0.1: the server list, its states, the checks before an
// upload, the page arriving byte for byte and read back, the failures that
// end in the abort message, the abort question on the test clock, and the
// storing of a server's details.
#include "support/CommitRelay.h"
#include "support/EngineTest.h"
#include "support/FtpFixture.h"
#include "support/MainRows.h"

#include "core/modCommon.h"
#include "schedules/FtpTransfer.h"
#include "schedules/frmConnect.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace modCommon;

namespace {

const QByteArray kPage = "<HTML>\r\n<BODY>Schedule \xE9t\xE9</BODY>\r\n</HTML>\r\n";

// A clock that moves one second each time it is read.
class TickingClock : public FixedEnvironment {
public:
    QDateTime now() const override {
        moment = moment.addSecs(1);
        return moment;
    }
    mutable QDateTime moment{QDate(2026, 12, 16), QTime(9, 30, 0)};
};

class ConnectUploadTest : public MainDatabaseTest {
protected:
    void SetUp() override {
        MainDatabaseTest::SetUp();
        if (IsSkipped()) return;
        gblnEnglish = -1;
        gsScheduleType = "GLOBAL";
        gsUserName = "ADMIN";
        QDir().mkpath(path("Schedule"));
        page = path("Schedule/june_schedule.html");
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPage);
        f.close();
        server = std::make_unique<FtpServer>(path("ftp-root"));
        ASSERT_TRUE(server->start());
        QDir().mkpath(path("ftp-root/pub"));
    }
    void TearDown() override {
        schedules::FtpTransfer::SetResolvedNamesForTests({});
        MainDatabaseTest::TearDown();
    }
    // A name off this machine that the transfers resolve to 127.0.0.1.
    static constexpr const char* kRemoteName = "ftp.tallyra.test";
    QString remote(quint16 port) const {
        schedules::FtpTransfer::SetResolvedNamesForTests({QStringLiteral("%1:%2:127.0.0.1").arg(kRemoteName).arg(port)});
        return QStringLiteral("%1:%2").arg(kRemoteName).arg(port);
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server->port()); }

    std::unique_ptr<frmConnect> open() {
        auto d = std::make_unique<frmConnect>();
        d->msFileName = page;
        d->msFilePath = path("Schedule");
        d->mblnFileWasUploaded = &uploaded;
        return d;
    }

    // The saved server "Office" (login clerk), picked by `user` (by
    // default another user than the administrator); `id` gets its row.
    std::unique_ptr<frmConnect> savedOfficePickedBy(qint32& id, const char* user = "JDOE") {
        gsUserName = user;
        id = onMain("INSERT INTO WebSites (HostName, IPAddress, Username, Password, RemoteFolderName, URL) "
                    "VALUES ('Office', ?, 'clerk', 's3cret', 'pub', 'www.example.com/s')",
                    {host()})
                 .toInt();
        auto d = open();
        d->cboServerName->setCurrentIndex(0);
        d->cboServerName_Click();
        return d;
    }
    void fill(frmConnect& d, const QString& name, const QString& user, const QString& password,
              const QString& folder = "pub", const QString& url = "www.example.com/schedules") {
        d.txtServerName->setText(name);
        d.txtIPAddress->setText(host());
        d.txtUsername->setText(user);
        d.txtPassword->setText(password);
        d.txtFolderName->setText(folder);
        d.txtURL->setText(url);
    }
    QByteArray served(const QString& relative) const {
        QFile f(path("ftp-root/" + relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList titles() const {
        QStringList t;
        for (const auto& m : prompter.messages) t << m.title;
        return t;
    }

    QString page;
    bool uploaded = false;
    std::unique_ptr<FtpServer> server;
};

TEST_P(ConnectUploadTest, ANewServerReceivesThePageByteForByteAndIsStored) {
    auto d = open();
    EXPECT_TRUE(d->uploadMode());
    EXPECT_EQ(d->windowTitle(), "Putting a schedule on the Web");
    EXPECT_EQ(d->cboServerName->count(), 0);
    d->cmdAdd_Click();
    fill(*d, "Office", "clerk", "s3cret");
    d->chkSaveInfo->setChecked(true);
    d->cmdUpload_Click();
    EXPECT_TRUE(titles().isEmpty()) << titles().join(" | ").toStdString();
    EXPECT_EQ(served("pub/june_schedule.html"), kPage);
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The page's address as a reader's mail program opens it.
    EXPECT_EQ(gsWebAddress, "https://www.example.com/schedules/june_schedule.html");
    EXPECT_TRUE(gsUploadPassword.isEmpty());
    EXPECT_EQ(gsUploadAddress, host());
    EXPECT_TRUE(d->msFileName.isEmpty());
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites WHERE HostName = 'Office' AND Username = 'clerk' AND "
                     "RemoteFolderName = 'pub' AND URL = 'www.example.com/schedules'")
                  .toInt(),
              1);
    // No password in any file of the program folder.
    for (QDirIterator it(path(""), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (file.contains("Tallyra.mdb") || file.contains("ftp-root")) continue;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("s3cret")) << file.toStdString();
    }
}

// The server renames the page into place and its answer is lost: found so
// by the passing file, the upload ends as any verified one does (no
// message, the server stored, the page's address set, the dialog closed).
TEST_P(ConnectUploadTest, AnUploadWhoseRenameAnswerIsLostEndsAsAVerifiedUploadDoes) {
    FtpServer failing(path("failing-root"));
    ASSERT_TRUE(failing.start({}, {}, {}, {"--drop-answer", "RNTO"}));
    QDir().mkpath(path("failing-root/pub"));
    auto d = open();
    d->cmdAdd_Click();
    fill(*d, "Office", "clerk", "s3cret");
    d->txtIPAddress->setText(QStringLiteral("127.0.0.1:%1").arg(failing.port()));
    d->chkSaveInfo->setChecked(true);
    d->cmdUpload_Click();
    EXPECT_TRUE(titles().isEmpty()) << titles().join(" | ").toStdString();
    QFile published(path("failing-root/pub/june_schedule.html"));
    ASSERT_TRUE(published.open(QIODevice::ReadOnly));
    EXPECT_EQ(published.readAll(), kPage);
    EXPECT_EQ(QDir(path("failing-root/pub")).entryList(QDir::Files), QStringList{"june_schedule.html"});
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(gsWebAddress, "https://www.example.com/schedules/june_schedule.html");
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites WHERE HostName = 'Office'").toInt(), 1);
}

TEST_P(ConnectUploadTest, AnEmptyFolderUsesTheLoginsOwnAndAnEmptyPasswordIsAllowedWhereTheServerIs) {
    auto d = open();
    d->cmdAdd_Click();
    fill(*d, "Guest", "guest", "", "");
    prompter.answerButton(1);  // Yes: proceed without a password
    d->cmdUpload_Click();
    EXPECT_EQ(titles(), QStringList{"WARNNG:"});
    EXPECT_EQ(served("june_schedule.html"), kPage);
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites").toInt(), 0);  // not ticked: nothing stored
}

TEST_P(ConnectUploadTest, AFailedTransferEndsInTheAbortMessageAndStoresNothing) {
    QFile stale(path("ftp-root/june_schedule.html"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(kPage);  // an earlier upload's copy
    stale.close();
    struct Case {
        const char* what;
        const char* user;
        const char* password;
        const char* folder;
    };
    const Case cases[] = {
        {"a wrong password", "clerk", "wrong", "pub"},
        {"a server that refuses the upload, with a copy of the page", "reader", "s3cret", ""},
        {"a folder that does not exist", "clerk", "s3cret", "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.messages.clear();
        uploaded = false;
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Office", c.user, c.password, c.folder);
        d->chkSaveInfo->setChecked(true);
        d->cmdUpload_Click();
        ASSERT_EQ(titles(), QStringList{"UPLOADING PROCEDURE ABORTED:"});
        EXPECT_FALSE(uploaded);
        EXPECT_NE(d->result(), QDialog::Accepted);
        // The entries stay for another attempt; Exit, Upload and the cancel button can be used.
        EXPECT_EQ(d->txtUsername->text(), c.user);
        EXPECT_TRUE(d->cmdUpload->isEnabled());
        EXPECT_TRUE(d->cmdQuit->isEnabled());
        EXPECT_TRUE(d->cmdCancelOperation->isEnabled());
        EXPECT_FALSE(d->cmdAdd->isEnabled());
        EXPECT_TRUE(d->txtUsername->isEnabled() && d->txtURL->isEnabled() && d->chkSaveInfo->isEnabled());
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites").toInt(), 0);
    }
}

// Another workstation publishes a page of the same name between this
// upload's rename and its read-back: not verified, and why is told in the
// user's language.
TEST_P(ConnectUploadTest, APageReplacedBeforeItsReadBackIsToldInTheUsersLanguage) {
    server = std::make_unique<FtpServer>(path("ftp-other"));
    ASSERT_TRUE(server->start({}, {}, {}, {"--other-page"}));
    QDir().mkpath(path("ftp-other/pub"));
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "French");
        gblnEnglish = english ? -1 : 0;
        prompter.messages.clear();
        uploaded = false;
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Office", "clerk", "s3cret");
        d->cmdUpload_Click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        const QString& text = prompter.messages[0].text;
        EXPECT_TRUE(text.contains(english ? "another workstation" : "un autre poste")) << text.toStdString();
        EXPECT_EQ(text.contains("The page read back"), english) << text.toStdString();
        EXPECT_FALSE(uploaded);
    }
}

TEST_P(ConnectUploadTest, AFolderWrittenFromTheServersRootIsThatFolderAndIsReadBackThere) {
    // The login "staff" starts in home/staff, below the server's root. An
    // older page waits in the other place: were the page sent or read back
    // there, it would stay or come back different.
    struct Case {
        const char* folder;
        const char* lands;    // under the served root
        const char* other;
    };
    const Case cases[] = {
        {"/pub", "pub", "home/staff/pub"},
        {"\\pub", "pub", "home/staff/pub"},
        {"pub", "home/staff/pub", "pub"},
        {"/home/staff", "home/staff", "home/staff/home/staff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        QFile::remove(path("ftp-root/") + c.lands + "/june_schedule.html");
        QDir().mkpath(path("ftp-root/") + c.other);
        QFile old(path("ftp-root/") + c.other + "/june_schedule.html");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older page");
        old.close();
        prompter.messages.clear();
        uploaded = false;
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Staff", "staff", "s3cret", c.folder);
        d->cmdUpload_Click();
        EXPECT_TRUE(titles().isEmpty()) << titles().join(" | ").toStdString();
        EXPECT_TRUE(uploaded);
        EXPECT_EQ(served(QString(c.lands) + "/june_schedule.html"), kPage);
        EXPECT_EQ(served(QString(c.other) + "/june_schedule.html"), "older page");
    }
}

TEST_P(ConnectUploadTest, TheBoxesAreLockedWhileTheTransferRunsAndWhatWasUploadedToIsStored) {
    auto d = open();
    d->cmdAdd_Click();
    fill(*d, "Office", "clerk", "s3cret");
    d->chkSaveInfo->setChecked(true);
    QList<QWidget*> boxes{d->txtServerName, d->txtIPAddress, d->txtUsername, d->txtPassword,
                          d->txtFolderName, d->txtURL,       d->chkSaveInfo};
    bool ran = false;
    QStringList open;
    // A user's edits and click, queued to run while the transfer is awaited.
    QTimer::singleShot(0, [&] {
        ran = true;
        for (QWidget* box : boxes)
            if (box->isEnabled()) open << box->objectName();
        QTest::keyClicks(d->txtServerName, "x");
        QTest::keyClicks(d->txtUsername, "x");
        QTest::keyClicks(d->txtFolderName, "x");
        QTest::keyClicks(d->txtURL, "x");
        d->chkSaveInfo->click();
    });
    d->cmdUpload_Click();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(open.isEmpty()) << open.join(", ").toStdString();
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(served("pub/june_schedule.html"), kPage);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites WHERE HostName = 'Office' AND Username = 'clerk' AND "
                     "RemoteFolderName = 'pub' AND URL = 'www.example.com/schedules'")
                  .toInt(),
              1);
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites").toInt(), 1);
}

TEST_P(ConnectUploadTest, AServerOffThisMachineThatOffersNoTlsGetsNoPasswordAndIsNamed) {
    const QString log = path("commands.log");
    FtpServer plain(path("plain-root"));
    ASSERT_TRUE(plain.start({}, {}, log));
    const QString address = remote(plain.port());
    struct Case {
        int english;
        QString says;
    };
    const Case cases[] = {
        {-1, "The server " + address + " offers no encrypted connection (TLS)."},
        {0, "Le serveur " + address + " n'offre aucune connexion chiffrée (TLS)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        gblnEnglish = c.english;
        prompter.messages.clear();
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Remote", "clerk", "s3cret", "");
        d->txtIPAddress->setText(address);
        d->chkSaveInfo->setChecked(true);
        d->cmdUpload_Click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title,
                  c.english ? QString("UPLOADING PROCEDURE ABORTED:") : QString("TÉLÉCHARGEMENT D'HORAIRE ANNULÉ:"));
        EXPECT_TRUE(prompter.messages[0].text.contains(c.says)) << prompter.messages[0].text.toStdString();
        EXPECT_FALSE(uploaded);
        EXPECT_TRUE(d->cmdUpload->isEnabled());
    }
    QFile commands(log);
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly));
    const QList<QByteArray> received = commands.readAll().split('\n');
    EXPECT_TRUE(received.contains("AUTH"));  // it was asked for TLS
    EXPECT_FALSE(received.contains("USER"));
    EXPECT_FALSE(received.contains("PASS"));
    EXPECT_FALSE(received.contains("STOR"));
    EXPECT_FALSE(QFile::exists(path("plain-root/june_schedule.html")));
    EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites").toInt(), 0);
}

TEST_P(ConnectUploadTest, AServerThatStopsAnsweringBringsTheAbortQuestionEveryThirtySeconds) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (silent.hasPendingConnections()) held.emplace_back(silent.nextPendingConnection());
    });
    TickingClock ticking;
    setEnvironment(&ticking);
    auto d = open();
    d->cmdAdd_Click();
    fill(*d, "Silent", "clerk", "s3cret");
    d->txtIPAddress->setText(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    prompter.answerButton(2).answerButton(1);  // No, then Yes
    const QDateTime before = ticking.moment;
    d->cmdUpload_Click();
    setEnvironment(&clock);
    ASSERT_EQ(titles(), (QStringList{"WARNING:", "WARNING:", "UPLOADING PROCEDURE ABORTED:"}));
    EXPECT_EQ(prompter.messages[0].picture, 0);  // while the upload is awaited
    EXPECT_GE(before.secsTo(ticking.moment), 60);
    EXPECT_FALSE(uploaded);
    EXPECT_TRUE(d->cmdUpload->isEnabled());
}

// On the server, the answer to the saved server's COMMIT lost after the
// upload: the row is read back by the commit's own mark on a new session.
// Found saved, the upload ends as with any save (no error, one row); found
// not saved, or not known, it is told for what it is, never as a server
// that cannot be reached, which would have the user save it a second time.
TEST_P(ConnectUploadTest, ASavedServerWhoseCommitAnswerIsLostIsReadBackNotReportedUnreachable) {
    if (engine() == Engine::File) GTEST_SKIP() << "a lost answer is the server's";
    CommitRelay relay;
    pointProgramAtServer(relay.app(serverDatabase()));
    struct Case {
        const char* what;
        std::function<void()> cut;
        int rows;
        const char* told;  // nullptr: nothing told
    };
    const Case cases[] = {
        {"answer lost", [&] { relay.loseNextCommitAnswer(); }, 1, nullptr},
        {"commit never arrived", [&] { relay.dropNextCommit(); }, 0, "the change was not saved"},
        {"answer lost, server away", [&] { relay.loseNextCommitAnswer(true); }, 1, "look"},
    };
    for (const Case& c : cases) {
        onMain("DELETE FROM WebSites");
        relay.refuseNewConnections(false);
        prompter.messages.clear();
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Office", "clerk", "s3cret");
        d->chkSaveInfo->setChecked(true);
        const int cutsBefore = relay.cuts();
        c.cut();
        d->cmdUpload_Click();
        relay.refuseNewConnections(false);
        // The row is written in a transaction of its own, whose COMMIT met the cut.
        EXPECT_EQ(relay.cuts(), cutsBefore + 1) << c.what;
        EXPECT_EQ(served("pub/june_schedule.html"), kPage) << c.what;
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites WHERE HostName = 'Office'").toInt(), c.rows) << c.what;
        if (!c.told) {
            EXPECT_TRUE(titles().isEmpty()) << c.what << ": " << titles().join(" | ").toStdString();
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u) << c.what;
            EXPECT_TRUE(prompter.messages[0].text.contains(QLatin1String(c.told), Qt::CaseInsensitive))
                << c.what << ": " << prompter.messages[0].text.toStdString();
        }
        for (const auto& m : prompter.messages)
            EXPECT_FALSE(m.text.contains("try again") || m.text.contains("cannot be reached")) << m.text.toStdString();
        EXPECT_EQ(d->result(), QDialog::Accepted) << c.what;
    }
}

TEST_P(ConnectUploadTest, APickedServerIsModifiedInPlaceAndANewOneOfTheSameNameAdded) {
    const qint32 id = onMain("INSERT INTO WebSites (HostName, IPAddress, Username, Password, RemoteFolderName, URL) "
                             "VALUES (' Office ', ?, 'clerk', 's3cret', 'pub', 'www.example.com/s')",
                             {host()})
                          .toInt();
    onMain("INSERT INTO WebSites (HostName, IPAddress, Username, Password) VALUES ('Zeta', 'z.example', 'u', 'p')");
    onMain("INSERT INTO WebSites (HostName, IPAddress, Username, Password) VALUES ('Alpha', 'a.example', 'u', 'p')");
    {
        auto d = open();
        // In the database's order of the names, each trimmed.
        ASSERT_EQ(d->cboServerName->count(), 3);
        EXPECT_EQ(d->cboServerName->itemText(0), "Office");
        EXPECT_EQ(d->cboServerName->itemText(1), "Alpha");
        EXPECT_EQ(d->cboServerName->itemText(2), "Zeta");
        d->cboServerName->setCurrentIndex(0);
        d->cboServerName_Click();
        EXPECT_EQ(d->serverId(), id);
        EXPECT_EQ(d->txtServerName->text(), " Office ");
        EXPECT_TRUE(d->txtServerName->isVisible() || !d->isVisible());
        EXPECT_FALSE(d->cboServerName->isEnabled());
        EXPECT_FALSE(d->cmdQuit->isEnabled());
        d->txtServerName->setText("Head office");
        d->chkSaveInfo->setChecked(true);
        d->cmdUpload_Click();
        EXPECT_TRUE(uploaded);
        EXPECT_EQ(onMain("SELECT HostName FROM WebSites WHERE RecordID = ?", {id}).toString(), "Head office");
    }
    {
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Head office", "clerk", "s3cret");
        d->chkSaveInfo->setChecked(true);
        d->cmdUpload_Click();
        EXPECT_EQ(onMain("SELECT COUNT(*) FROM WebSites WHERE HostName = 'Head office'").toInt(), 2);
    }
}

TEST_P(ConnectUploadTest, AnotherUserUploadsToASavedServerButCannotRedirectIt) {
    qint32 id = 0;
    auto d = savedOfficePickedBy(id);
    // Another login: the saved password is not handed to it.
    QTest::keyClicks(d->txtUsername, "x");
    EXPECT_TRUE(d->txtPassword->text().isEmpty());
    d->txtUsername->setText("guest");
    d->chkSaveInfo->setChecked(true);
    prompter.answerButton(1);  // proceed without a password
    d->cmdUpload_Click();
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(titles(), (QStringList{"WARNNG:", "WARNING:"}));
    EXPECT_EQ(onMain("SELECT Username FROM WebSites WHERE RecordID = ?", {id}).toString(), "clerk");
    EXPECT_EQ(onMain("SELECT Password FROM WebSites WHERE RecordID = ?", {id}).toString(), "s3cret");
}

// The administrator moves the saved server at another workstation while
// another user's window still shows it as picked: that user's upload goes
// where his boxes say, but his save never writes the old address back
// over the administrator's, nor a password beside it.
TEST_P(ConnectUploadTest, AnotherUsersSaveNeverWritesBackWhatTheAdministratorChangedSinceThePick) {
    qint32 id = 0;
    auto d = savedOfficePickedBy(id);
    onMain("UPDATE WebSites SET IPAddress = 'ftp.moved.example', Password = 'n3w' WHERE RecordID = ?", {id});
    d->chkSaveInfo->setChecked(true);
    d->cmdUpload_Click();
    EXPECT_TRUE(uploaded);
    EXPECT_EQ(titles(), QStringList{"WARNING:"});
    EXPECT_EQ(onMain("SELECT IPAddress FROM WebSites WHERE RecordID = ?", {id}).toString(), "ftp.moved.example");
    EXPECT_EQ(onMain("SELECT Password FROM WebSites WHERE RecordID = ?", {id}).toString(), "n3w");
}

// A save after the upload writes what the user changed in the boxes since
// the pick: the details he left as they were read, changed meanwhile at
// another workstation, stay as that workstation left them.
TEST_P(ConnectUploadTest, ASaveKeepsTheDetailsChangedElsewhereThatTheUserLeftAsRead) {
    const struct {
        const char* user;
        const char* meanwhile;
        const char* hostName;  // typed over the picked name; nullptr: left
        const char* url;
    } cases[] = {
        {"ADMIN", "UPDATE WebSites SET Password = 'n3w', RemoteFolderName = 'pub2', URL = 'www.example.com/new' "
                  "WHERE RecordID = ?",
         "Head office", "www.example.com/new"},
        {"JDOE", "UPDATE WebSites SET Password = 'n3w', RemoteFolderName = 'pub2' WHERE RecordID = ?", nullptr,
         "www.example.com/s"},
    };
    for (const auto& c : cases) {
        onMain("DELETE FROM WebSites");
        prompter.messages.clear();
        uploaded = false;
        qint32 id = 0;
        auto d = savedOfficePickedBy(id, c.user);
        onMain(c.meanwhile, {id});
        if (c.hostName) d->txtServerName->setText(c.hostName);
        d->chkSaveInfo->setChecked(true);
        d->cmdUpload_Click();
        EXPECT_TRUE(uploaded) << c.user;
        EXPECT_TRUE(titles().isEmpty()) << c.user << ": " << titles().join(" | ").toStdString();
        EXPECT_EQ(onMain("SELECT HostName FROM WebSites WHERE RecordID = ?", {id}).toString(),
                  QString::fromLatin1(c.hostName ? c.hostName : "Office"))
            << c.user;
        EXPECT_EQ(onMain("SELECT Password FROM WebSites WHERE RecordID = ?", {id}).toString(), QStringLiteral("n3w")) << c.user;
        EXPECT_EQ(onMain("SELECT RemoteFolderName FROM WebSites WHERE RecordID = ?", {id}).toString(),
                  QStringLiteral("pub2"))
            << c.user;
        EXPECT_EQ(onMain("SELECT URL FROM WebSites WHERE RecordID = ?", {id}).toString(), QString::fromLatin1(c.url))
            << c.user;
    }
}

TEST_P(ConnectUploadTest, OnlyTheFirstMissingFieldIsReportedAndAPastedLineBreakIsRefused) {
    auto d = open();
    d->cmdAdd_Click();
    d->cmdUpload_Click();
    EXPECT_EQ(titles(), QStringList{"ERROR:"});
    EXPECT_EQ(prompter.messages[0].text, "You must specify a name for the server!");
    EXPECT_EQ(d->focusWidget(), d->txtServerName);
    struct Case {
        const char* name;
        const char* address;
        const char* user;
        const char* text;
        QLineEdit* frmConnect::* box;
    };
    const Case cases[] = {
        {"Office", "", "", "You must specify the server's IP address!", &frmConnect::txtIPAddress},
        {"Office", "h.example", "", "You must specify a username to connect to the server!", &frmConnect::txtUsername},
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        d->txtServerName->setText(c.name);
        d->txtIPAddress->setText(c.address);
        d->txtUsername->setText(c.user);
        d->cmdUpload_Click();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].text, c.text);
        EXPECT_EQ(d->focusWidget(), (*d).*c.box);
    }
    // The password question answered No, then the URL question answered Yes.
    fill(*d, "Office", "clerk", "");
    prompter.messages.clear();
    prompter.answerButton(2);
    d->cmdUpload_Click();
    EXPECT_EQ(d->focusWidget(), d->txtPassword);
    fill(*d, "Office", "clerk", "s3cret", "pub", "");
    prompter.messages.clear();
    prompter.answerButton(1);
    d->cmdUpload_Click();
    EXPECT_EQ(titles(), QStringList{"WARNNG:"});
    EXPECT_EQ(d->focusWidget(), d->txtURL);
    // A pasted line break goes nowhere near the server.
    fill(*d, "Office", "clerk", "s3cret\r\nDELE june_schedule.html");
    prompter.messages.clear();
    d->cmdUpload_Click();
    EXPECT_EQ(titles(), QStringList{"ERROR:"});
    EXPECT_EQ(d->focusWidget(), d->txtPassword);
    EXPECT_FALSE(uploaded);
}

TEST_P(ConnectUploadTest, FiltersLengthsAndStates) {
    auto d = open();
    // Idle.
    EXPECT_TRUE(d->cboServerName->isEnabled());
    EXPECT_TRUE(d->cmdAdd->isEnabled());
    EXPECT_FALSE(d->cmdUpload->isEnabled());
    EXPECT_FALSE(d->cmdCancelOperation->isEnabled());
    EXPECT_TRUE(d->cmdQuit->isEnabled());
    struct Case {
        QLineEdit* frmConnect::* box;
        int maxLength;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {&frmConnect::txtServerName, 25, "Head 'office_1", "Head office1"},
        {&frmConnect::txtIPAddress, 25, "ftp.a-b.com:21 /x", "ftp.a-b.com21x"},
        {&frmConnect::txtUsername, 25, "jo doe's", "jodoes"},
        {&frmConnect::txtPassword, 32767, "p w'd", "pwd"},
        {&frmConnect::txtFolderName, 100, "pub/my files_2\\x'", "pub/my files2\\x"},
        {&frmConnect::txtURL, 32767, "www.a.com/my_sched's\\x", "www.a.com/myscheds\\x"},
    };
    d->cmdAdd_Click();
    for (const Case& c : cases) {
        QLineEdit* box = (*d).*c.box;
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->maxLength(), c.maxLength);
        box->clear();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.kept);
    }
    // Pasted (by the keyboard or the box's own paste) or brought back by
    // undo, the text is taken whole; the maximum length still bounds it.
    struct Pasted {
        QLineEdit* frmConnect::* box;
        const char* road;
        const char* text;
        const char* kept;
    };
    const Pasted pasted[] = {
        {&frmConnect::txtUsername, "Ctrl+V", "web@example.com", "web@example.com"},
        {&frmConnect::txtPassword, "paste", "P@ss_w0rd!", "P@ss_w0rd!"},
        {&frmConnect::txtFolderName, "paste", "/home/~clerk/public_html", "/home/~clerk/public_html"},
        {&frmConnect::txtServerName, "Ctrl+V", "Web (main) \"site\"", "Web (main) \"site\""},
        {&frmConnect::txtIPAddress, "paste", "ftp.example.com:2121", "ftp.example.com:2121"},
        {&frmConnect::txtURL, "Ctrl+V", "HTTPS://www.a.com/~clerk", "HTTPS://www.a.com/~clerk"},
        {&frmConnect::txtUsername, "paste", "a_very_long_login@example.com", "a_very_long_login@example"},
        {&frmConnect::txtUsername, "undo", "web@example.com", "web@example.com"},
    };
    for (const Pasted& c : pasted) {
        QLineEdit* box = (*d).*c.box;
        SCOPED_TRACE(box->objectName().toStdString() + " " + c.road);
        box->clear();
        box->setFocus();
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        const QByteArray road = c.road;
        if (road == "paste") box->paste();
        else QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        if (road == "undo") {
            QTest::keyClicks(box, "x_");
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept));
    }
    // A scheme typed in front of the web address keeps its colon; no other colon is typed.
    d->txtURL->clear();
    QTest::keyClicks(d->txtURL, "http://127.0.0.1:8080/pub");
    EXPECT_EQ(d->txtURL->text(), "http://127.0.0.18080/pub");
    d->txtURL->clear();
    QTest::keyClicks(d->txtURL, "HTTPS://a.b/s");
    EXPECT_EQ(d->txtURL->text(), "HTTPS://a.b/s");
    d->txtURL->clear();
    QTest::keyClicks(d->txtURL, "ftp://a.b/s");
    EXPECT_EQ(d->txtURL->text(), "ftp//a.b/s");
    // A key typed into the list empties it.
    d->cmdCancelOperation_Click();
    QTest::keyClicks(d->cboServerName->lineEdit(), "z");
    EXPECT_TRUE(d->cboServerName->currentText().isEmpty());
    EXPECT_EQ(d->serverId(), 0);
    EXPECT_FALSE(d->cmdUpload->isEnabled());
    // The web address is checked as the box is left.
    d->cmdAdd_Click();
    d->txtURL->setText("intranet/index.html");
    d->txtURL_LostFocus();
    EXPECT_EQ(titles(), QStringList{"INVALID URL:"});
    EXPECT_TRUE(d->txtURL->text().isEmpty());
    d->txtURL->setText("A.B/Schedules/");
    d->txtURL_LostFocus();
    EXPECT_EQ(d->txtURL->text(), "a.b/schedules");
    // Cancel: idle again, every box and setting empty.
    gsUploadAddress = "x";
    d->cmdCancelOperation_Click();
    EXPECT_TRUE(d->txtURL->text().isEmpty());
    EXPECT_TRUE(gsUploadAddress.isEmpty());
    EXPECT_TRUE(d->cmdAdd->isEnabled());
    EXPECT_FALSE(d->cmdUpload->isEnabled());
    // Exit from idle closes the dialog.
    d->cmdQuit_Click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_P(ConnectUploadTest, ATlsServerIsTrustedOnlyWithTheAuthorityTheSettingsName) {
    const QString cert = path("ftp.crt"), key = path("ftp.key");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                              "-addext", QString("subjectAltName=IP:127.0.0.1,DNS:") + kRemoteName, "-keyout", key, "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0);
    FtpServer tls(path("tls-root"));
    ASSERT_TRUE(tls.start(cert, key));  // it refuses a login in the clear
    auto d = open();
    d->cmdAdd_Click();
    fill(*d, "Secure", "clerk", "s3cret", "");
    d->txtIPAddress->setText(QStringLiteral("127.0.0.1:%1").arg(tls.port()));
    d->cmdUpload_Click();
    EXPECT_FALSE(uploaded);
    ASSERT_EQ(titles(), QStringList{"UPLOADING PROCEDURE ABORTED:"});
    EXPECT_FALSE(QFile::exists(path("tls-root/june_schedule.html")));

    // With the office's own authority named in Ftp/SslRootCert, the same
    // server is trusted: the page goes up over TLS and is read back.
    writeSettings({{"Ftp/SslRootCert", cert}});
    prompter.messages.clear();
    auto again = open();
    again->cmdAdd_Click();
    fill(*again, "Secure", "clerk", "s3cret", "");
    again->txtIPAddress->setText(QStringLiteral("127.0.0.1:%1").arg(tls.port()));
    again->cmdUpload_Click();
    EXPECT_TRUE(titles().isEmpty()) << titles().join(" | ").toStdString();
    EXPECT_TRUE(uploaded);
    EXPECT_TRUE(QFile::exists(path("tls-root/june_schedule.html")));

    // Off this machine, where TLS is required, the same server takes the page.
    QFile::remove(path("tls-root/june_schedule.html"));
    uploaded = false;
    auto remoteRun = open();
    remoteRun->cmdAdd_Click();
    fill(*remoteRun, "Secure", "clerk", "s3cret", "");
    remoteRun->txtIPAddress->setText(remote(tls.port()));
    remoteRun->cmdUpload_Click();
    EXPECT_TRUE(titles().isEmpty()) << titles().join(" | ").toStdString();
    EXPECT_TRUE(uploaded);
    EXPECT_TRUE(QFile::exists(path("tls-root/june_schedule.html")));
}

// Office login scripts often name an HTTP proxy in the environment. The
// upload takes none of them: the proxy's listener is never handed the login
// (at most a tunnel would be asked for), and the page still arrives.
TEST_P(ConnectUploadTest, NoProxyNamedByTheEnvironmentIsHandedTheLoginAndThePageStillArrives) {
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QByteArray received;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    QObject::connect(&proxy, &QTcpServer::newConnection, [&] {
        while (proxy.hasPendingConnections()) {
            QTcpSocket* client = proxy.nextPendingConnection();
            clients.emplace_back(client);
            // What a request brings is kept, and the request then refused.
            QObject::connect(client, &QTcpSocket::readyRead, [&received, client] {
                received += client->readAll();
                if (received.contains("\r\n\r\n")) client->close();
            });
        }
    });
    const QByteArray noProxy = qgetenv("no_proxy"), noProxyUpper = qgetenv("NO_PROXY");
    qunsetenv("no_proxy");
    qunsetenv("NO_PROXY");
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(proxy.serverPort());
    for (const char* variable : {"ftp_proxy", "all_proxy", "ALL_PROXY", "http_proxy", "https_proxy"}) {
        SCOPED_TRACE(variable);
        qputenv(variable, address);
        QFile::remove(path("ftp-root/pub/june_schedule.html"));
        received.clear();
        prompter.messages.clear();
        uploaded = false;
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Office", "clerk", "s3cret");
        d->cmdUpload_Click();
        qunsetenv(variable);
        EXPECT_TRUE(titles().isEmpty()) << titles().join(" | ").toStdString();
        EXPECT_TRUE(uploaded);
        EXPECT_EQ(served("pub/june_schedule.html"), kPage);
        EXPECT_FALSE(received.contains("s3cret")) << received.toStdString();
        EXPECT_FALSE(received.contains("Authorization")) << received.toStdString();
        EXPECT_TRUE(received.isEmpty() || received.startsWith("CONNECT ")) << received.toStdString();
    }
    if (!noProxy.isNull()) qputenv("no_proxy", noProxy);
    if (!noProxyUpper.isNull()) qputenv("NO_PROXY", noProxyUpper);
}

// An office's own server that offers no TLS: the installation may name it
// in Ftp/PlainHosts. Named, it takes the page without TLS and each upload
// leaves a "Weak transport" line in Connections.log; a server the setting
// does not name is still refused before the login is sent.
TEST_P(ConnectUploadTest, AServerTheInstallationAllowsWithoutTlsTakesThePageAndEachUploadIsLogged) {
    const QString commandsLog = path("commands.log");
    FtpServer plain(path("plain-root"));
    ASSERT_TRUE(plain.start({}, {}, commandsLog));
    const QString address = remote(plain.port());
    const auto weakLines = [&] {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(fileBytes("Connections.log")).split("\r\n", Qt::SkipEmptyParts))
            if (line.contains("\tWeak transport\t")) lines << line;
        return lines;
    };
    const auto upload = [&] {
        prompter.messages.clear();
        uploaded = false;
        auto d = open();
        d->cmdAdd_Click();
        fill(*d, "Intranet", "clerk", "s3cret", "");
        d->txtIPAddress->setText(address);
        d->cmdUpload_Click();
    };
    writeSettings({{"Ftp/PlainHosts", "intranet.example, FTP.Tallyra.TEST"}});
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QFile::remove(path("plain-root/june_schedule.html"));
        upload();
        EXPECT_TRUE(titles().isEmpty()) << titles().join(" | ").toStdString();
        EXPECT_TRUE(uploaded);
        QFile page(path("plain-root/june_schedule.html"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_EQ(page.readAll(), kPage);
        const QStringList lines = weakLines();
        ASSERT_EQ(lines.size(), run);
        EXPECT_TRUE(lines.last().startsWith("frmConnect\tWeak transport\t")) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains("ftp.tallyra.test")) << lines.last().toStdString();
    }
    EXPECT_FALSE(fileBytes("Connections.log").contains("s3cret"));

    writeSettings({{"Ftp/PlainHosts", "intranet.example"}});
    QFile::remove(commandsLog);
    QFile::remove(path("plain-root/june_schedule.html"));
    upload();
    ASSERT_EQ(titles(), QStringList{"UPLOADING PROCEDURE ABORTED:"});
    EXPECT_TRUE(prompter.messages[0].text.contains("offers no encrypted connection")) << prompter.messages[0].text.toStdString();
    EXPECT_FALSE(uploaded);
    EXPECT_FALSE(QFile::exists(path("plain-root/june_schedule.html")));
    EXPECT_EQ(weakLines().size(), 2);
    QFile commands(commandsLog);
    ASSERT_TRUE(commands.open(QIODevice::ReadOnly));
    const QList<QByteArray> sent = commands.readAll().split('\n');
    EXPECT_FALSE(sent.contains("USER"));
    EXPECT_FALSE(sent.contains("PASS"));
}

TALLYRA_ON_BOTH_ENGINES(ConnectUploadTest);

} // namespace
