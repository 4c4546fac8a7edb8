/*
 * Tells a server on this machine from one reached over a network, and words the notice for a
 * connection whose transport gives less assurance.
 */
#include "ui/LocalHost.h"

#include <QHostAddress>

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    // Nothing is looked up: a name that is no literal address parses as null and counts as remote.
    return !address.isNull() && address.isLoopback();
}

QString WeakTransport(const QString& host, const QString& sslMode) {
    // Tested before sslMode, so a socket folder is reported even under verify-full.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        return QStringLiteral("the server host \"%1\" is a socket folder: who may connect depends on that folder's "
                              "permissions")
            .arg(host);
    if (sslMode != QLatin1String("verify-full") && !IsLoopbackHost(host))
        return QStringLiteral("Server/SslMode is %1, not verify-full, for the server %2: its certificate or name is "
                              "not checked")
            .arg(sslMode.isEmpty() ? QStringLiteral("empty") : sslMode, host);
    return {};
}
