// The schedule page's transfer against a real FTP server on 127.0.0.1 whose
// network fails at one moment: a transfer cut midway, or the last answer
// to the store or to the rename lost; and servers that rename only onto a
// free name, or not at all. Readers never meet half a page under the
// page's name; a page that landed is found so, one that did not is told
// as a failure; nothing of the transfer is left in the folder.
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
    enum class Left { NewPage, EarlierPage, Nothing };
    const struct {
        const char* what;
        QStringList faults;
        bool lands;
        Left left;
        const char* told = "";  // what the failure says
    } cases[] = {
        {"a transfer cut after its first bytes", {"--cut-data", "4096"}, false, Left::EarlierPage},
        {"the store's last answer lost", {"--drop-answer", "STOR"}, true, Left::NewPage},
        {"the rename's answer lost", {"--drop-answer", "RNTO"}, true, Left::NewPage},
        {"a server whose logins may not rename", {"--no-rename"}, true, Left::NewPage},
        // The store under the page's own name is cut: what it left goes.
        {"a server whose logins may not rename, the store under the page's name cut",
         {"--no-rename", "--cut-data", "4096", "--cut-upload", "2"}, false, Left::Nothing},
        {"a server that renames only onto a free name", {"--no-replace"}, true, Left::NewPage},
        {"a server that renames only onto a free name, a second store cut",
         {"--no-replace", "--cut-data", "4096", "--cut-upload", "2"}, true, Left::NewPage},
        // Refused once stored: nothing was renamed, and the refusal is told.
        {"a server over its quota, which removes what it took", {"--over-quota"}, false, Left::EarlierPage,
         "Exceeded storage allocation"},
        {"a network that holds", {}, true, Left::NewPage},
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
        EXPECT_TRUE(transfer.error().contains(QString::fromUtf8(c.told))) << transfer.error().toStdString();
        // Readers open the whole new page, the whole earlier one, or none.
        const QByteArray left = c.left == Left::NewPage       ? page
                                : c.left == Left::EarlierPage ? QByteArray(kEarlierPage)
                                                              : QByteArray();
        const QByteArray found = served(root);
        EXPECT_TRUE(found == left) << found.size() << " bytes served, " << left.size() << " expected";
        EXPECT_EQ(folderOf(root), c.left == Left::Nothing ? QStringList{} : QStringList{"june_schedule.html"});
    }
}

// A server that answers the read-back with a stream that never ends: the
// page is told as differing once more than the page has come, and the
// transfer ends, holding no more than the page in memory.
TEST_F(FtpTransferTest, AReadBackLongerThanThePageEndsAsAPageThatDiffers) {
    const QString root = path(QStringLiteral("ftp-endless"));
    ASSERT_TRUE(QDir().mkpath(root + "/pub"));
    FtpServer server(root);
    ASSERT_TRUE(server.start({}, {}, {}, {"--endless-read"}));
    schedules::FtpTransfer transfer({QStringLiteral("127.0.0.1:%1").arg(server.port()), "clerk", "s3cret", "pub",
                                     "june_schedule.html", {}, false},
                                    newPage());
    ASSERT_TRUE(runToTheEnd(transfer));
    EXPECT_FALSE(transfer.verified());
    EXPECT_TRUE(transfer.readBackDiffers()) << transfer.error().toStdString();
}

} // namespace
