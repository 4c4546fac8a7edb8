#include "core/InstallationSettings.h"

#include "core/ProgramFolder.h"

#include <QProcess>
#include <QSettings>
#include <optional>

namespace {

std::optional<InstallationSettings>& current() {
    static std::optional<InstallationSettings> s;
    return s;
}

InstallationSettings load() {
    QSettings ini(programFile(QStringLiteral("tallyra.ini")), QSettings::IniFormat);
    InstallationSettings s;
    auto text = [&](const char* key, const char* fallback = "") {
        const QVariant value = ini.value(QLatin1String(key), QString::fromUtf8(fallback));
        // An unquoted comma splits a value into a list, which would read as
        // empty text: a password with a comma would key nothing at all.
        if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
        return value.toString();
    };
    s.mainPassword = text("Database/MainPassword");
    s.configPassword = text("Database/ConfigPassword");
    s.supportAddress = text("Support/Address", "support@tallyra.example");
    s.helpSite = text("Help/Site", "www.tallyra.example/help");
    s.componentDownload = text("Mail/ComponentDownload", "www.tallyra.example/download/mailcomponent");
    s.smtpHost = text("Smtp/Host", "localhost");
    s.smtpPort = ini.value(QStringLiteral("Smtp/Port"), 25).toInt();
    s.smtpSecurity = text("Smtp/Security", "none").toLower();
    s.smtpUser = text("Smtp/User");
    s.smtpPassword = text("Smtp/Password");
    s.smtpFrom = text("Smtp/From", "tallyra@localhost");
    s.sendmail = QProcess::splitCommand(text("Mail/Sendmail", "/usr/sbin/sendmail -t -oi"));
    s.serverPort = ini.value(QStringLiteral("Server/Port"), 5432).toInt();
    s.serverSslMode = text("Server/SslMode", "verify-full");
    s.serverSslRootCert = text("Server/SslRootCert");
    s.serverService = text("Server/Service");
    return s;
}

} // namespace

const InstallationSettings& settings() {
    if (!current()) current() = load();
    return *current();
}

void reloadSettings() { current() = load(); }
