/*
 * Loads tallyra.ini into one InstallationSettings value that lasts for the whole run. settings()
 * fills it on first use and returns a reference to it; reloadSettings() replaces its contents.
 * load() finishes or throws before anything is stored, so a refused file leaves the earlier values
 * in place, or leaves none and the next settings() call reads the file again.
 */
#include "core/InstallationSettings.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <optional>

namespace {

std::optional<InstallationSettings>& current() {
    static std::optional<InstallationSettings> s;
    return s;
}

InstallationSettings load() {
    const QString file = programFile(QStringLiteral("tallyra.ini"));
    const QMap<QString, QString> ini = ini::readFile(file);
    InstallationSettings s;
    // The fallback serves an absent key only: a key present with an empty value gives the empty
    // text.
    auto text = [&](const char* key, const char* fallback = "") {
        return ini.value(QLatin1String(key), QString::fromUtf8(fallback));
    };
    // A present value must parse and lie in range: "70000" parses but is refused, as is an empty
    // value.
    auto port = [&](const char* key, int fallback) {
        if (!ini.contains(QLatin1String(key))) return fallback;
        bool ok = false;
        const int value = ini.value(QLatin1String(key)).toInt(&ok);
        if (!ok || value < 1 || value > 65535) throw ini::Refused(file, 0, QLatin1String(key), ini::Problem::NotAPort);
        return value;
    };
    s.mainPassword = text("Database/MainPassword");
    s.configPassword = text("Database/ConfigPassword");
    s.supportAddress = text("Support/Address", "support@tallyra.example");
    s.helpSite = text("Help/Site", "www.tallyra.example/help");
    s.componentDownload = text("Mail/ComponentDownload", "www.tallyra.example/download/mailcomponent");
    s.smtpHost = text("Smtp/Host", "localhost");
    s.smtpPort = port("Smtp/Port", 25);
    s.smtpSecurity = text("Smtp/Security", "none").toLower();
    s.smtpUser = text("Smtp/User");
    s.smtpPassword = text("Smtp/Password");
    s.smtpFrom = text("Smtp/From", "tallyra@localhost");
    s.sendmail = QProcess::splitCommand(text("Mail/Sendmail", "/usr/sbin/sendmail -t -oi"));
    s.serverPort = port("Server/Port", 5432);
    s.serverSslMode = text("Server/SslMode", "verify-full");
    s.serverSslRootCert = text("Server/SslRootCert");
    s.ftpSslRootCert = text("Ftp/SslRootCert");
    // A run of separators counts as one: "A.example, b.example;" gives "a.example" and
    // "b.example", the empty end dropped.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    s.ftpPlainHosts = text("Ftp/PlainHosts").toLower().split(separators, Qt::SkipEmptyParts);
    s.serverService = text("Server/Service");
    return s;
}

} // namespace

const InstallationSettings& settings() {
    if (!current()) current() = load();
    return *current();
}

void reloadSettings() { current() = load(); }
