#include "ui/DataWindow.h"
#include "db/ErrorKinds.h"
#include "ui/LostConnection.h"
#include "ui/MainDatabaseFiles.h"

#include "ui/LocalHost.h"
#include "core/EndProgram.h"
#include "core/InstallationSettings.h"
#include "core/Logs.h"
#include "core/ServerConnection.h"
#include "ui/MessageBox.h"
#include "core/modCommon.h"

#include <QDir>
#include <QFileInfo>

using namespace modCommon;

QString MainDatabaseFile() { return RunningMainFile(gsDatabasePath); }

QString MainDatabaseFileIn(const QString& folder) {
    // The name is "Tallyra.mdb" in any case, as the locating accepts it; on
    // a file system that tells case apart the file keeps the case it has.
    // Beside another one, neither is taken: not even the one spelt exactly
    // as the program spells it, which may not be the one that was located.
    const QStringList found = MainFilesIn(folder);
    if (found.size() > 1) throw SeveralMainFiles(found);
    return found.isEmpty() ? folder + QStringLiteral("/Tallyra.mdb") : found.first();
}

MessageTexts FatalConnectionMessage(const dao::DaoError& error, bool askToLocate) {
    const bool english = gblnEnglish == -1;
    const QString crlf = QStringLiteral("\r\n");
    MessageTexts m;
    m.title = english ? QStringLiteral("FATAL ERROR:") : QStringLiteral("UNE ERREUR EST SURVENUE:");
    const QString last = askToLocate
        ? (english ? QStringLiteral("Do you wish to specify a new/different location for your database?")
                   : QStringLiteral("Souhaitez-vous spécifier une nouvelle/différente localisation pour votre banque de données?"))
        : (english ? QStringLiteral("The system will now be shut down!")
                   : QStringLiteral("Le système sera maintenant interrompu!"));
    m.text = (english ? QStringLiteral("A connection to the database could not be established due to the following error:")
                      : QStringLiteral("L'erreur suivante est survenue au moment où le système tentait d'établir une connexion à votre banque de données:")) +
             crlf + crlf + error.text() + crlf + crlf + last;
    return m;
}

void DataWindow::ConnectToDatabase() {
    if (gblnSQLServer == -1) {
        // The workspace keeps one connection to the server for every window.
        try {
            gwsWorkspace = dao::DBEngine::Workspaces(0);
            const dao::ServerAddress address = MainServerAddress();
            gdbDatabase = gwsWorkspace.OpenServerDatabase(address);
            datAbsence.DatabaseName = gdbDatabase.Name();
            datAbsence.Refresh();
            LogConnection(windowName_, true);
            if (const QString weak = WeakTransport(address.host, address.sslMode); !weak.isEmpty())
                LogWeakTransport(windowName_, weak);
        } catch (const dao::DaoError& e) {
            ConnectionFailed(e);
        }
        return;
    }
    datAbsence.DatabaseName = MainDatabaseFile();
    try {
        gwsWorkspace = dao::DBEngine::Workspaces(0);
        gdbDatabase = gwsWorkspace.OpenDatabase(datAbsence.DatabaseName, false, false,
                                                QStringLiteral(";PWD=") + settings().mainPassword);
        datAbsence.Refresh();
        LogConnection(windowName_, true);
    } catch (const dao::DaoError& e) {
        ConnectionFailed(e);
    }
}

void DataWindow::DisconnectFromDatabase() {
    if (gblnSQLServer == -1) {
        // The server connection stays open for the next window; the server
        // mode passes over its failures.
        ResumeNext().PassOver([&] { LogConnection(windowName_, false); });
        return;
    }
    gwsWorkspace = dao::DBEngine::Workspaces(0);
    gwsWorkspace.Close();
    LogConnection(windowName_, false);
}

void DisconnectPassingOver(DataWindow& window) {
    ResumeNext().PassOver([&] { window.DisconnectFromDatabase(); });
}

bool DisconnectShowingError(DataWindow& window) {
    ResumeNext err;
    if (err.PassOver([&] { window.DisconnectFromDatabase(); })) return true;
    ShowMessage(Tr("AN ERROR HAS OCCURRED:", "UNE ERREUR EST SURVENUE:"), err.Text(), 0, 0);
    return false;
}

MessageTexts ServerUnavailableMessage() {
    const bool english = gblnEnglish == -1;
    MessageTexts m;
    m.title = english ? QStringLiteral("UNABLE TO CONNECT TO SERVER:") : QStringLiteral("SERVEUR NON DISPONIBLE:");
    m.text = english ? QStringLiteral("The server hosting your database is not allowing any connections at this time! "
                                      "Please ask your network administrator to verify that the PostgreSQL "
                                      "database server is presently running.")
                     : QStringLiteral("Le serveur sur lequel réside votre banque de données n'autorise aucune connexion! "
                                      "Demandez à votre administrateur de réseau de vérifier que le serveur PostgreSQL est "
                                      "présentement en fonction.");
    return m;
}

dao::DaoError AsUnreachable(const dao::DaoError& error) {
    if (dao::isUnreachable(error.number())) return error;
    // On the file, a folder that went away (a network share, a removed
    // disk) is a lost connection, not a missing database.
    if (gblnSQLServer != -1 && !gsDatabasePath.isEmpty() && !QFileInfo(gsDatabasePath).isDir())
        return dao::DaoError(dao::errDatabaseUnreachable,
                             dao::errorDescription(dao::errDatabaseUnreachable, QDir::toNativeSeparators(gsDatabasePath)));
    return error;
}

void ShowUnreachable(const dao::DaoError& error) {
    ResumeNext().PassOver([&] { LogError(error.number(), error.description(), {}, {}, {}, CurrentMoment()); });
    ShowMessage(Tr("THE DATABASE CANNOT BE REACHED:", "LA BANQUE DE DONNÉES NE PEUT ÊTRE JOINTE:"), error.text(), 0, 0);
}

void DataWindow::ConnectionFailed(const dao::DaoError& failure) {
    // A connection lost after start-up never ends the program, nor does a
    // database that another workstation holds past the busy timeout (a year
    // closing, an upgrade): the action that needed it stops, the caller or
    // the event guard tells why, and the next action connects again.
    const dao::DaoError error = AsUnreachable(failure);
    if (dao::isUnreachable(error.number()) || dao::isBusy(error.number())) throw error;
    const MessageTexts m = FatalConnectionMessage(error, false);
    ShowMessage(m.title, m.text, 0, 4);
    EndProgramAfterError();
}

bool IsReconnectError(long number) { return number == dao::errObjectInvalid || number == dao::errObjectNotSet; }

namespace {
void runQuerySteps(DataWindow& window, ResumeNext& err, const QString& sql, const QVariantList& params,
                   dao::RecordsetType type) {
    window.datAbsence.setRecordSource(sql, params, type);
    // A failed refresh leaves the earlier result behind: moving in it would
    // hide the refresh's own error.
    if (err.PassOver([&] { window.datAbsence.Refresh(); }))
        err.PassOver([&] { window.datAbsence.recordset().MoveFirst(); });
}
} // namespace

void OpenQueryWithRetry(DataWindow& window, ResumeNext& err, const QString& sql, const QVariantList& params,
                        dao::RecordsetType type) {
    err.Clear();
    runQuerySteps(window, err, sql, params, type);
    if (!IsReconnectError(err.Number())) return;
    err.Clear();
    window.ConnectToDatabase();
    runQuerySteps(window, err, sql, params, type);
}

void ForEachRowWithRetry(DataWindow& window, ResumeNext& err, const std::function<void(dao::Recordset&)>& eachRow) {
    int position = 0;
    if (!err.PassOver([&] { position = window.datAbsence.recordset().AbsolutePosition(); })) return;
    for (;;) {
        bool atEnd = true;
        if (!err.PassOver([&] { atEnd = window.datAbsence.recordset().isEOF(); }) || atEnd) return;
        eachRow(window.datAbsence.recordset());
        ++position;
        err.Clear();
        if (err.PassOver([&] { window.datAbsence.recordset().MoveNext(); })) continue;
        if (!IsReconnectError(err.Number())) return;
        err.Clear();
        window.ConnectToDatabase();
        if (!err.PassOver([&] { window.datAbsence.recordset().MoveTo(position); })) return;
    }
}
