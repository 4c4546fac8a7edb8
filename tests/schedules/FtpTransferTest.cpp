// The schedule page's transfer against a real FTP server on 127.0.0.1 whose
// network fails at one moment: a transfer cut midway, or the last answer
// to the store or to the rename lost. Readers never meet half a page under
// the page's name; a page that landed is found so, one that did not is told
// as a failure with the earlier page still in place; nothing of the
// transfer is left in the folder.
#include "support/FtpFixture.h"
#include "support/TallyraTest.h"

#include "schedules/FtpTransfer.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace {

class FtpTransferTest : public TallyraTest {
protected:
    // A page large enough that a cut after its first bytes leaves most of it
    // unsent.
    static QByteArray newPage() {
        QByteArray page = "<HTML>\r\n<BODY>\r\n";
        for (int line = 0; page.size() < 256 * 1024; ++line)
            page += "<P>Schedule line " + QByteArray::number(line) + " of the week of 15 December</P>\r\n";
        return page + "</BODY>\r\n</HTML>\r\n";
    }
    static constexpr const char* kEarlierPage = "<HTML><BODY>The schedule published before</BODY></HTML>\r\n";

    QByteArray served(const QString& root) const {
        QFile f(root + "/pub/june_schedule.html");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList folderOf(const QString& root) {
        return QDir(root + "/pub").entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    static bool runToTheEnd(schedules::FtpTransfer& transfer) {
        for (int waited = 0; waited < 60000 && !transfer.done(); waited += 10) QThread::msleep(10);
        return transfer.done();
    }
};

TEST_F(FtpTransferTest, AFailingNetworkNeverLeavesHalfAPageAndALandedPageIsFoundSo) {
    const struct {
        const char* what;
        QStringList faults;
        bool lands;
    } cases[] = {
        {"a transfer cut after its first bytes", {"--cut-data", "4096"}, false},
        {"the store's last answer lost", {"--drop-answer", "STOR"}, true},
        {"the rename's answer lost", {"--drop-answer", "RNTO"}, true},
        {"a server whose logins may not rename", {"--no-rename"}, true},
        {"a network that holds", {}, true},
    };
    const QByteArray page = newPage();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = path(QStringLiteral("ftp-%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(root + "/pub"));
        QFile earlier(root + "/pub/june_schedule.html");
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(kEarlierPage);
        earlier.close();
        FtpServer server(root);
        ASSERT_TRUE(server.start({}, {}, {}, c.faults));
        schedules::FtpTransfer transfer({QStringLiteral("127.0.0.1:%1").arg(server.port()), "clerk", "s3cret", "pub",
                                         "june_schedule.html", {}, false},
                                        page);
        ASSERT_TRUE(runToTheEnd(transfer));
        EXPECT_EQ(transfer.verified(), c.lands) << transfer.error().toStdString();
        // Readers open the whole new page or the whole earlier one.
        EXPECT_EQ(served(root), c.lands ? page : QByteArray(kEarlierPage));
        EXPECT_EQ(folderOf(root), QStringList{"june_schedule.html"});
    }
}

} // namespace
