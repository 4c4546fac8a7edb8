#pragma once
// The three logs beside the program: one TAB-separated line per call, UTF-8,
// CR LF line ends. A TAB, CR or LF inside a field becomes a space. A file
// that cannot be written raises error 75 to the caller.
#include <QString>

namespace modCommon {

// "Errors.log": number, description, window, procedure, moment, statement
// (its first 7000 characters). Never deleted by the program.
void LogError(long number, const QString& description, const QString& window, const QString& procedure,
              const QString& statement, float moment);
// "Connections.log": window, connecting, when, user, SQL Server mode, main
// window suspended.
void LogConnection(const QString& window, bool connecting);
// A line of its own in "Connections.log" after a connection whose transport
// is weaker than verify-full TLS: window, "Weak transport", when, user, why.
void LogWeakTransport(const QString& window, const QString& why);
// "EMailErrors.log": window, mail component flag, "number: description".
void LogEMailError(const QString& window, qint16 useMailComponent, const QString& errorText);

// The moment of now as the single-precision day number LogError takes.
float CurrentMoment();

} // namespace modCommon
