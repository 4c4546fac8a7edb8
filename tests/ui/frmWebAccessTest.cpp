/*
 * Checks the page viewer and the About box. The viewer takes its address from the global
 * gsWebAddress when it is activated, turns it into a URL and shows the page in brwAbsence, so a
 * test sets the global first and then calls Activate or brings the window to the front. Pages come
 * either from a small local web server, whose loading is waited for, or straight from files in the
 * test's own folder. Captions follow gblnEnglish, -1 for English and 0 for French, while the
 * product name and version stay the same.
 */
#include "ui/frmAbout.h"
#include "ui/frmWebAccess.h"
#include "core/modCommon.h"
#include "support/TallyraTest.h"

#include "support/CoreTestHelpers.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

using namespace modCommon;

namespace {

// A static HTTP server on 127.0.0.1 serving one folder, on a free port.
class PageServer {
public:
    explicit PageServer(const QString& folder) {
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0 lets the system pick a free one, which the server then prints; -u stops Python
        // from holding that line back in its buffer, and the merged channels bring both output
        // streams to one read.
        server_.start(QStringLiteral("/usr/bin/python3"),
                      {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder});
        static const QRegularExpression serving(QStringLiteral("port (\\d+)"));
        QByteArray out;
        // port stays 0 if the line does not come before waitFor gives up, so a test must check it
        // before building an address.
        waitFor([&] {
            out += server_.readAll();
            const auto m = serving.match(QString::fromUtf8(out));
            if (m.hasMatch()) port = m.captured(1).toInt();
            return port != 0;
        });
    }
    ~PageServer() {
        server_.kill();
        server_.waitForFinished();
    }
    int port = 0;

private:
    QProcess server_;
};

} // namespace

class frmWebAccessTest : public TallyraTest {};

TEST_F(frmWebAccessTest, AnAddressWithoutASchemeIsOpenedOverHttps) {
    // A missing scheme gives https, but one that is present is kept: http on port 8080 is not
    // raised to https, and HTTPS only comes out in lower case. An absolute path becomes a file
    // URL.
    const struct {
        const char* address;
        const char* url;
    } cases[] = {
        {"www.example.org/help/en/chapter1.htm", "https://www.example.org/help/en/chapter1.htm"},
        {"http://127.0.0.1:8080/a.html", "http://127.0.0.1:8080/a.html"},
        {"HTTPS://example.org/x", "https://example.org/x"},
        {"/tmp/page.html", "file:///tmp/page.html"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmWebAccess::AddressToUrl(QString::fromUtf8(c.address)).toString(), QString::fromUtf8(c.url));
}

TEST_F(frmWebAccessTest, TheViewerShowsAPageFromAWebServerWithoutTheDownloadSuggestion) {
    QFile page(path(QStringLiteral("schedule.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h1>Absence schedule</h1><script>document.write('ran');</script>"
               "<p>Week of 12 January</p></body></html>");
    page.close();
    PageServer server(dir.path());
    ASSERT_NE(server.port, 0);

    gblnEnglish = -1;
    gsWebAddress = QStringLiteral("http://127.0.0.1:%1/schedule.html").arg(server.port);
    frmWebAccess viewer;
    // Activate has to use up this pending instruction without a message: the text is empty
    // afterwards and the prompter has recorded nothing.
    viewer.msInstructionsToDisplay = QStringLiteral("Downloading Redemption");
    EXPECT_FALSE(viewer.brwAbsence->isVisible());
    viewer.show();
    viewer.Activate();
    EXPECT_TRUE(viewer.msInstructionsToDisplay.isEmpty());
    EXPECT_TRUE(prompter.messages.empty()) << "no suggestion to open the download at once";
    ASSERT_TRUE(waitFor([&] { return viewer.brwAbsence->toPlainText().contains(QStringLiteral("Week of 12 January")); }))
        << viewer.brwAbsence->toPlainText();
    EXPECT_TRUE(viewer.brwAbsence->isVisible());
    // The word could come only from the script, as nothing else in the page contains it, so its
    // absence shows that the script was not run.
    EXPECT_FALSE(viewer.brwAbsence->toPlainText().contains(QStringLiteral("ran")));
    EXPECT_EQ(gsWebAddress, QStringLiteral("http://127.0.0.1:%1/schedule.html").arg(server.port));

    // A page in the single-byte French code page says so in its head.
    QFile latin(path(QStringLiteral("aide.html")));
    ASSERT_TRUE(latin.open(QIODevice::WriteOnly));
    // The byte \xe9 is é in ISO-8859-1 but is not valid UTF-8 here, so the words match only when
    // the charset named in the page is used for decoding.
    latin.write("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
                "<body><p>R\xe9union d'\xe9t\xe9</p></body></html>");
    latin.close();
    gsWebAddress = QStringLiteral("http://127.0.0.1:%1/aide.html").arg(server.port);
    viewer.Activate();
    EXPECT_TRUE(waitFor([&] { return viewer.brwAbsence->toPlainText().contains(QStringLiteral("Réunion d'été")); }))
        << viewer.brwAbsence->toPlainText();

    // A link on a web page never opens a file of this computer.
    QFile local(path(QStringLiteral("private.txt")));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("private notes");
    local.close();
    // The signal is raised directly, as a click on a link would, while the viewer is on an address
    // of the web server. Pending events run before the check so that a load queued by the click
    // would be seen.
    emit viewer.brwAbsence->anchorClicked(QUrl::fromLocalFile(path(QStringLiteral("private.txt"))));
    QCoreApplication::processEvents();
    EXPECT_FALSE(viewer.brwAbsence->toPlainText().contains(QStringLiteral("private notes")));

    gsWebAddress = QStringLiteral("http://127.0.0.1:%1/missing.html").arg(server.port);
    viewer.Activate();
    EXPECT_TRUE(waitFor([&] { return viewer.brwAbsence->toPlainText().contains(QStringLiteral("could not be opened")); }))
        << viewer.brwAbsence->toPlainText();
    viewer.cmdOK->click();
    EXPECT_FALSE(viewer.isVisible());
}

TEST_F(frmWebAccessTest, TitleAndVersionAreTheSameInBothLanguages) {
    for (Flag english : {Flag(-1), Flag(0)}) {
        gblnEnglish = english;
        frmWebAccess viewer;
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("TALLYRA VERSION 1.2.0:"));
        EXPECT_EQ(viewer.cmdOK->text(), english ? QStringLiteral("Close") : QStringLiteral("Fermer"));

        frmAbout about;
        EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version 1.2.0"));
        EXPECT_EQ(about.lblTitle->text(), QStringLiteral("TALLYRA"));
        EXPECT_EQ(about.windowTitle(), english ? QStringLiteral("About TALLYRA") : QStringLiteral("À propos de TALLYRA"));
        EXPECT_TRUE(about.lblDescription->text().startsWith(english ? QStringLiteral("TALLYRA is a Windows application")
                                                                    : QStringLiteral("TALLYRA est un programme")));
    }
}

TEST_F(frmWebAccessTest, TheAboutBoxClosesOnEnterAndOnEscape) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout about;
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible()) << int(key);
    }
}

// The page opens again when the viewer comes back from another window of the
// program, never on a return from another program: the page the user
// followed stays.
TEST_F(frmWebAccessTest, TheViewerKeepsTheFollowedPageOnAReturnFromAnotherProgram) {
    for (const char* name : {"first.html", "second.html"}) {
        QFile page(path(QString::fromLatin1(name)));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QByteArray("<html><body><p>") + name + "</p></body></html>");
    }
    gsWebAddress = path(QStringLiteral("first.html"));
    const QUrl first = QUrl::fromLocalFile(gsWebAddress);
    const QUrl second = QUrl::fromLocalFile(path(QStringLiteral("second.html")));
    frmWebAccess viewer;
    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    EXPECT_EQ(viewer.brwAbsence->source(), first);

    viewer.brwAbsence->setSource(second);  // the user followed a link
    // Another program in front, then the viewer again: the focus never
    // went to a window of this program.
    QEvent away(QEvent::WindowDeactivate), back(QEvent::WindowActivate);
    // These events reach the viewer alone, so no other window of the program takes the focus
    // between them and the second page has to stay.
    QCoreApplication::sendEvent(&viewer, &away);
    QCoreApplication::sendEvent(&viewer, &back);
    EXPECT_EQ(viewer.brwAbsence->source(), second);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // This time the focus really went to another window of the same program, so coming back opens
    // gsWebAddress again, which still names the first page.
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    EXPECT_EQ(viewer.brwAbsence->source(), first);
}
