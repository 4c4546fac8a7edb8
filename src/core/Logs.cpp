#include "core/ServerConnection.h"
#include "core/Logs.h"

#include "db/DaoError.h"
#include "db/ResumeNext.h"
#include "core/Environment.h"
#include "core/MainWindowLink.h"
#include "core/ProgramFolder.h"
#include "core/modCommon.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace modCommon {

namespace {

QString field(QString value) {
    value.replace(QLatin1Char('\t'), QLatin1Char(' '));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

QString flagWord(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The system's short date and long time, without a time zone.
QString dateTimeText(const QDateTime& moment) {
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    timeFormat.remove(zone);
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), timeFormat);
}

// Seven significant digits, with the system's decimal separator.
QString singleText(float value) {
    QString text = QString::number(double(value), 'g', 7);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

void appendLine(const QString& fileName, const QStringList& fields) {
    QStringList clean;
    for (const QString& f : fields) clean << field(f);
    const QString path = programFile(fileName);
    QFile file(path);
    // A new log is readable by its owner alone.
    if (!file.open(QIODevice::Append, QFile::ReadOwner | QFile::WriteOwner)) dao::raise(dao::errFileAccess, path);
    const QByteArray line = (clean.join(QLatin1Char('\t')) + QStringLiteral("\r\n")).toUtf8();
    // A full disk shows only when the buffered line reaches the file.
    if (file.write(line) != line.size() || !file.flush()) dao::raise(dao::errFileAccess, path);
}

} // namespace

float CurrentMoment() { return float(dayNumberWithFraction(environment().now())); }

void LogError(long number, const QString& description, const QString& window, const QString& procedure,
              const QString& statement, float moment) {
    if (gblnSQLServer == -1) {
        // The server keeps its own error table. The row goes through a
        // session of its own, so that a transaction the failure rolls back
        // does not take the row with it.
        static dao::Workspace logging = dao::DBEngine::CreateWorkspace();
        try {
            logging.OpenServerDatabase(MainServerAddress())
                .Execute(QStringLiteral("INSERT INTO ErrorLog (ErrorCode, ErrorDescription, Form, ProcedureName, "
                                        "Occurred, SQL) VALUES (?, ?, ?, ?, ?, ?)"),
                         {qint64(number), description, window.left(255), procedure.left(255), double(moment),
                          statement.left(7000)});
            return;
        } catch (const dao::DaoError&) {
            // Out of reach, or refusing the row: the line is kept in the
            // program folder instead, where the file engine keeps it. The
            // session goes, so that the next line tries the server afresh.
            ResumeNext().PassOver([] { logging.Close(); });
        }
    }
    appendLine(QStringLiteral("Errors.log"), {QString::number(number), description, window, procedure,
                                              singleText(moment), statement.left(7000)});
}

void LogConnection(const QString& window, bool connecting) {
    appendLine(QStringLiteral("Connections.log"),
               {window, flagWord(connecting), dateTimeText(environment().now()), gsUserName,
                flagWord(gblnSQLServer != 0), flagWord(MainWindowSuspended())});
}

void LogWeakTransport(const QString& window, const QString& why) {
    appendLine(QStringLiteral("Connections.log"),
               {window, QStringLiteral("Weak transport"), dateTimeText(environment().now()), gsUserName, why});
}

void LogEMailError(const QString& window, qint16 useMailComponent, const QString& errorText) {
    appendLine(QStringLiteral("EMailErrors.log"), {window, flagWord(useMailComponent != 0), errorText});
}

} // namespace modCommon
