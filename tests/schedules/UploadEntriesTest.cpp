// The entries of an upload server: the web address check, the fields that
// cannot go into a transfer, and the FTP address a page goes to.
#include "support/TallyraTest.h"

#include "schedules/FtpTransfer.h"
#include "schedules/UploadEntries.h"

using namespace schedules;

namespace {

// Feeds tables of typed text to the upload helpers and compares exact results, with no fixture,
// dialog or server. The entry checks come first: a web address is normalised or refused, and a set
// of fields is answered with the one field that is refused. The later tests take a host, folder
// and page to the FTP address built from them, and a host to the question of whether TLS is
// required. Each case stands alone, so their order does not matter.
TEST(UploadEntriesTest, WebAddressesAreKeptAsFoldersOrRefused) {
    struct Case {
        const char* typed;
        std::optional<QString> kept;  // nothing: invalid
    };
    // Case is folded and one trailing slash dropped, so "schedules//" keeps one. A final
    // index.html goes in any case, but page.htm stays. What is left must still name a host:
    // "intranet/index.html" is refused, as is index.html alone, even behind a scheme.
    const Case cases[] = {
        {"A.B/Schedules/", QString("a.b/schedules")},
        {"a.b/schedules//", QString("a.b/schedules/")},
        {"a.b/schedules/Index.HTML", QString("a.b/schedules")},
        {"a.b/page.htm", QString("a.b/page.htm")},
        {"intranet/schedules", std::nullopt},
        {"index.html", std::nullopt},
        {"intranet/index.html", std::nullopt},
        {"", QString("")},
        // A scheme is kept (a colon lost to the typing filter mended).
        {"HTTP://127.0.0.1/Pub/", QString("http://127.0.0.1/pub")},
        {"https://www.a.com/s/index.html", QString("https://www.a.com/s")},
        {"http//127.0.0.1/pub", QString("http://127.0.0.1/pub")},
        {"http://intranet", std::nullopt},
        {"http://index.html", std::nullopt},
    };
    // An optional holding an empty string differs from an empty optional, so the blank entry has
    // to come back as accepted.
    for (const Case& c : cases) EXPECT_EQ(NormaliseWebAddress(c.typed), c.kept) << c.typed;
    // What a mail reader is given opens: its own scheme, else https.
    const std::pair<const char*, const char*> links[] = {
        {"http://127.0.0.1/pub", "http://127.0.0.1/pub"},
        {"HTTPS://a.b/s", "HTTPS://a.b/s"},
        {"http//a.b/s", "http://a.b/s"},
        {"www.a.com/s", "https://www.a.com/s"},
        {"", ""},
    };
    for (const auto& [url, link] : links) EXPECT_EQ(OpenableWebAddress(url), link) << url;
    EXPECT_EQ(InvalidUrlMessage(true).title, "INVALID URL:");
    EXPECT_TRUE(InvalidUrlMessage(false).text.startsWith("L'adresse Internet (URL)"));
}

TEST(UploadEntriesTest, ControlCharactersAndNonHostsAreRefusedFieldByField) {
    // The values are positional and all strings: reordering the members of UploadFields would
    // still compile but put them in the wrong fields.
    const UploadFields good{"Office", "ftp.example.com", "clerk", "s3cret", "pub/schedules", "www.example.com/s"};
    // The unchanged set must pass first; otherwise a refusal below could come from a field the
    // case did not touch.
    EXPECT_EQ(RefusedField(good), UploadField::None);
    struct Case {
        UploadField field;
        QString UploadFields::* member;
        const char* value;
    };
    // FTP commands end at a line break, so one inside a field would start a second command. The
    // address is held to more: a space or a slash is refused there, while the folder above may
    // contain a slash.
    const Case cases[] = {
        {UploadField::ServerName, &UploadFields::serverName, "Office\r\nDELE index.html"},
        {UploadField::Address, &UploadFields::address, "host\nQUIT"},
        {UploadField::Address, &UploadFields::address, "host name"},
        {UploadField::Address, &UploadFields::address, "evil.com/path"},
        {UploadField::Username, &UploadFields::username, "clerk\tx"},
        {UploadField::Password, &UploadFields::password, "pw\r\nSITE EXEC"},
        {UploadField::Folder, &UploadFields::folder, "pub\nRMD pub"},
        {UploadField::Url, &UploadFields::url, "a.b/\x7f"},
    };
    for (const Case& c : cases) {
        UploadFields f = good;
        // The member pointer spoils just one field of a fresh copy, so the answer must name that
        // field.
        f.*c.member = QString::fromLatin1(c.value);
        EXPECT_EQ(RefusedField(f), c.field) << c.value;
    }
    // Brackets and colons pass in an IPv6 literal, and a host needs no dot here, unlike in the web
    // address check.
    for (const char* host : {"127.0.0.1", "[::1]", "ftp-1.example.org", "localhost"}) {
        UploadFields f = good;
        f.address = host;
        EXPECT_EQ(RefusedField(f), UploadField::None) << host;
    }
}

TEST(UploadEntriesTest, TheFolderAndPageArePercentEncodedInTheAddress) {
    EXPECT_EQ(FtpAddress("127.0.0.1", "", "june.html"), "ftp://127.0.0.1/june.html");
    // The backslash becomes a separator before encoding, and separators stay bare: "my
    // schedules\2027" gives "my%20schedules/2027". A # left as it is would begin a URL fragment
    // and cut the page name short.
    EXPECT_EQ(FtpAddress("h", "pub/my schedules\\2027", "a#b.html"), "ftp://h/pub/my%20schedules/2027/a%23b.html");
    EXPECT_EQ(FtpAddress("h", "x?y;type=a", "p.html"), "ftp://h/x%3Fy%3Btype%3Da/p.html");
    // From the server's root: libcurl's absolute form.
    EXPECT_EQ(FtpAddress("h", "/pub/web", "p.html"), "ftp://h/%2Fpub/web/p.html");
    // A leading backslash counts as the root too, so it ends up as %2F like a leading slash.
    EXPECT_EQ(FtpAddress("h", "\\pub", "p.html"), "ftp://h/%2Fpub/p.html");
    // The root alone adds no empty segment: the page follows %2F directly.
    EXPECT_EQ(FtpAddress("h", "/", "p.html"), "ftp://h/%2Fp.html");
}

TEST(UploadEntriesTest, TlsIsRequiredForEveryHostButThisMachine) {
    // The port must not affect the answer, and the last colon of a bare "::1" must not be taken
    // for one. All of 127.x.x.x is this machine, but localhost.example.com only begins like it, so
    // a prefix comparison would be wrong.
    const std::pair<const char*, bool> cases[] = {
        {"ftp.example.com", true}, {"ftp.example.com:2121", true}, {"192.0.2.7:21", true},
        {"[2001:db8::7]:21", true}, {"localhost.example.com", true}, {"localhost", false},
        {"LOCALHOST:2121", false}, {"127.0.0.1:2121", false}, {"127.8.0.1", false},
        {"[::1]:21", false},        {"::1", false},
    };
    for (const auto& [address, required] : cases)
        EXPECT_EQ(schedules::FtpTransfer::TlsRequired(address), required) << address;
}

} // namespace
