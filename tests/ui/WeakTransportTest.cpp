// Which server connections are told in the connection log as weaker than
// verify-full TLS: any mode short of it to a server off this machine, and a
// host given as a socket folder.
#include "ui/LocalHost.h"

#include <gtest/gtest.h>

namespace {

TEST(WeakTransportTest, ModesShortOfVerifyFullOffThisMachineAndSocketFoldersAreTold) {
    struct Case {
        const char* host;
        const char* sslMode;
        const char* toldAs;  // a word of the log line, or "" for none
    };
    const Case cases[] = {
        {"db.example.org", "verify-full", ""},
        {"db.example.org", "verify-ca", "verify-ca"},
        {"db.example.org", "require", "require"},
        {"db.example.org", "prefer", "prefer"},
        {"db.example.org", "disable", "disable"},
        {"192.0.2.7", "require", "192.0.2.7"},
        {"localhost", "disable", ""},
        {"127.0.0.1", "require", ""},
        {"::1", "disable", ""},
        {"/var/run/postgresql", "verify-full", "socket folder"},
        {"/var/run/postgresql", "disable", "socket folder"},
        {"", "disable", "socket folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.sslMode);
        const QString told = WeakTransport(QString::fromLatin1(c.host), QString::fromLatin1(c.sslMode));
        if (*c.toldAs == '\0')
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        else
            EXPECT_TRUE(told.contains(QLatin1String(c.toldAs))) << told.toStdString();
    }
}

} // namespace
