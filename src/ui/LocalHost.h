#pragma once
// Whether a host name given in the settings is this machine itself.
#include <QString>

// "localhost", or a loopback address written as such (127.x.x.x, ::1).
bool IsLoopbackHost(const QString& host);

// Why a server connection's transport is weaker than the installation
// should want, or empty: a host given as a socket folder, or an SSL mode
// short of verify-full for a server that is not on this machine.
QString WeakTransport(const QString& host, const QString& sslMode);
