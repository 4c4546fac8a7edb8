/*
 * Turns a failure reported by SQLite or by the PostgreSQL server into a DaoError, which pairs an
 * error number with a description in English or French. The three mapping functions pick a number
 * from a result code, an SQLSTATE or the wording of a message, and return the error for the caller
 * to throw, while raise throws one itself. They share errorDescription, which looks the number up
 * in one table and puts the detail into its text. The language comes from a callback held for the
 * whole program and asked as each description is made, so an error already built keeps the
 * language it was made in.
 */
#include "db/DaoError.h"
#include "db/ErrorKinds.h"

#include <QRegularExpression>
#include <sqlite3.h>
#include <functional>

namespace dao {

// what_ is built by calling text(), which reads number_ and description_, so both must be
// initialised before it. C++ initialises members in the order the class declares them, whatever
// the order of this list: moving what_ ahead of them in the class would read members not yet
// constructed.
DaoError::DaoError(long number, QString description)
    : number_(number), description_(std::move(description)),
      what_(text().toStdString()) {}

// Joins number and description, as in "91: Object variable or With block variable not set".
QString DaoError::text() const {
    return QString::number(number_) + QStringLiteral(": ") + description_;
}

namespace {

// Both texts are read as UTF-8. The detail is filled into the chosen language's text, so a
// placeholder %1 has to stand in the English and the French alike, or one language loses the
// detail.
struct Entry {
    long number;
    const char* text;
    const char* french;
};

// The one table of engine errors and their descriptions, in English and in
// French; the number stays the same in both.
constexpr Entry kErrors[] = {
    {errObjectNotSet, "Object variable or With block variable not set",
     "Variable objet ou variable de bloc With non définie"},
    {errFileAccess, "Path/File access error: '%1'", "Erreur d'accès au chemin ou au fichier : '%1'"},
    {errReserved, "Reserved error; there is no message for this error: %1",
     "Erreur réservée; il n'existe aucun message pour cette erreur : %1"},
    {errTableExists, "Table '%1' already exists.", "La table '%1' existe déjà."},
    {errNoCurrentRecord, "No current record.", "Aucun enregistrement en cours."},
    {errDuplicateKey, "The changes you requested to the table were not successful because they would create duplicate values in the index, primary key, or relationship.",
     "Les modifications demandées n'ont pas été effectuées parce qu'elles créeraient des doublons dans l'index, la clé "
     "primaire ou la relation."},
    {errFileNotFound, "Could not find file '%1'.", "Le fichier '%1' est introuvable."},
    {errDiskFull, "Not enough space on disk.", "Espace disque insuffisant."},
    {errReadOnly, "Cannot update. Database or object is read-only.",
     "Mise à jour impossible. La banque de données ou l'objet est en lecture seule."},
    {errNotValidPassword, "Not a valid password.", "Mot de passe non valide."},
    {errDatabaseUnreachable, "Disk or network error: the database cannot be reached (%1).",
     "Erreur de disque ou de réseau : la banque de données ne peut être jointe (%1)."},
    {errInvalidPath, "'%1' is not a valid path.", "'%1' n'est pas un chemin d'accès valide."},
    {errDamagedFile, "The database file is damaged and cannot be used (%1). Restore it from a backup copy.",
     "Le fichier de la banque de données est endommagé et ne peut être utilisé (%1). Restaurez-le à partir d'une copie "
     "de sauvegarde."},
    {errCannotOpenFile, "The database engine cannot open the file '%1'. It is already opened exclusively by another user, or you need permission to view its data.",
     "Le moteur de base de données ne peut ouvrir le fichier '%1'. Il est déjà ouvert en mode exclusif par un autre "
     "utilisateur, ou vous n'avez pas la permission d'en lire les données."},
    {errTooFewParameters, "Too few parameters: unknown field %1.", "Trop peu de paramètres : champ inconnu %1."},
    {errTableNotFound, "The database engine cannot find the input table or query '%1'.",
     "Le moteur de base de données ne trouve pas la table ou la requête '%1'."},
    {errOdbcConnectionFailed, "The connection to the database server '%1' failed.",
     "La connexion au serveur de banque de données '%1' a échoué."},
    {errFieldTooSmall, "The field is too small to accept the amount of data you attempted to add.",
     "Le champ est trop petit pour accepter la quantité de données que vous avez tenté d'ajouter."},
    {errRecordDeleted, "Record is deleted.", "L'enregistrement est supprimé."},
    {errDatabaseExists, "Database '%1' already exists.", "La banque de données '%1' existe déjà."},
    {errTableLocked, "The database engine could not lock the table because it is already in use by another person or process.",
     "Le moteur de base de données n'a pas pu verrouiller la table parce qu'elle est déjà utilisée par une autre "
     "personne ou un autre processus."},
    {errRecordLocked, "Could not update; currently locked by another user or process.",
     "Mise à jour impossible; verrouillé présentement par un autre utilisateur ou processus."},
    {errNotSupported, "Operation is not supported for this type of object.",
     "Opération non supportée pour ce type d'objet."},
    {errItemNotFound, "Item not found in this collection: %1", "Élément introuvable dans cette collection : %1"},
    {errUnrecognizedFormat, "Unrecognized database format '%1'.", "Format de banque de données non reconnu '%1'."},
    {errFieldExists, "Field '%1' already exists.", "Le champ '%1' existe déjà."},
    {errObjectInvalid, "Object invalid or no longer set.", "Objet non valide ou qui n'est plus défini."},
    {errUntrustedObjects, "The database file holds objects the program never creates, so it is not opened (%1). "
     "Someone who can write to the file may have added them; ask your system administrator.",
     "Le fichier de la banque de données contient des objets que le programme ne crée jamais; il n'est donc pas "
     "ouvert (%1). Quelqu'un qui peut écrire dans le fichier les a peut-être ajoutés; demandez à votre administrateur "
     "du système."},
    {errUntrustedObjectsAdded, "Objects the program never creates were added to the database file while it was open "
     "(%1): this action is refused and nothing of it was done. Someone who can write to the file may have added them; "
     "ask your system administrator.",
     "Des objets que le programme ne crée jamais ont été ajoutés au fichier de la banque de données pendant qu'il "
     "était ouvert (%1) : cette action est refusée et rien n'en a été fait. Quelqu'un qui peut écrire dans le fichier "
     "les a peut-être ajoutés; demandez à votre administrateur du système."},
    {errTransactionTimedOut, "The change took too long: this workstation stayed in the middle of it (frozen or cut "
     "off) for so long that the database server ended it, to let the other workstations save. All of it was undone; "
     "nothing of it was saved, and it can be made again.",
     "La modification a pris trop de temps : ce poste de travail est resté au milieu de celle-ci (figé ou coupé du "
     "réseau) si longtemps que le serveur de banque de données l'a interrompue, pour laisser les autres postes "
     "enregistrer. Elle a été entièrement annulée; rien n'en a été enregistré, et elle peut être refaite."},
    {errCommitOutcomeUnknown, "The connection to the database server (%1) was lost while the change was being "
     "saved, before the server could say whether it was saved: the change may have been saved. Look at the data "
     "before making the change again.",
     "La connexion au serveur de banque de données (%1) a été perdue pendant l'enregistrement de la modification, "
     "avant que le serveur ne puisse dire si elle a été enregistrée : la modification a peut-être été enregistrée. "
     "Vérifiez les données avant de refaire la modification."},
    {errServerUnavailable, "Unable to connect to the database server (the database cannot be reached): %1",
     "Impossible de se connecter au serveur (la banque de données ne peut être jointe) : %1"},
};

// The callback lives inside a function so that it is constructed on first use, even when that
// comes from the start-up code of another source file. It is handed out by reference:
// setFrenchTexts assigns the very object the readers test. Until then it is empty, which means
// English.
std::function<bool()>& frenchProbe() {
    static std::function<bool()> probe;
    return probe;
}

// The first entry with the number wins, so a second entry for the same number would have no
// effect. Null means the number has no text of its own. The pointer goes into a constant table and
// stays valid for the whole run.
const Entry* entryOf(long number) {
    for (const Entry& e : kErrors)
        if (e.number == number) return &e;
    return nullptr;
}

// Takes the name SQLite puts at the end of a message: "duplicate column name: Total" gives
// "Total". A message without a colon comes back whole, so the description still says something.
QString afterColon(const QString& message) {
    const int at = message.lastIndexOf(QLatin1Char(':'));
    return at < 0 ? message : message.mid(at + 1).trimmed();
}

} // namespace

// A detail given for a text without %1 is dropped, so callers may pass one without knowing the
// wording. A number missing from the table has the detail itself as its description.
QString errorDescription(long number, const QString& detail) {
    if (const Entry* e = entryOf(number)) {
        const auto& french = frenchProbe();
        // An empty std::function throws when called, so it is tested first.
        QString text = QString::fromUtf8(french && french() ? e->french : e->text);
        // arg() on a text without a placeholder makes Qt print a warning, hence the test.
        return text.contains(QLatin1String("%1")) ? text.arg(detail) : text;
    }
    return detail.isEmpty() ? QStringLiteral("Application-defined or object-defined error") : detail;
}

// Passing an empty function brings the English texts back. The callback runs for each description
// made from the table, so it should be quick and must not raise a DaoError through this layer,
// which would call it again.
void setFrenchTexts(std::function<bool()> french) { frenchProbe() = std::move(french); }

bool frenchTexts() {
    const auto& french = frenchProbe();
    return french && french();
}

// Does not return: code after a call to it is not reached.
void raise(long number, const QString& detail) {
    throw DaoError(number, errorDescription(number, detail));
}

// Result codes are tried first, then the message, because SQLite reports schema mistakes such as a
// missing table under its general error code, where the wording alone tells them apart.
DaoError errorFromSqlite(int resultCode, const QString& message, bool keyed) {
    auto make = [](long n, const QString& detail) { return DaoError(n, errorDescription(n, detail)); };
    // Extended result codes keep the primary code in their low byte: SQLITE_CONSTRAINT_UNIQUE is
    // 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT. Without the mask an extended code would
    // match none of these cases.
    switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
        // With a wrong key the decrypted header is unreadable, which the engine reports just as it
        // does a file that is no database. Whether a key was used decides which of the two the
        // user is told.
        return keyed ? make(errNotValidPassword, {}) : make(errUnrecognizedFormat, message);
    case SQLITE_CANTOPEN:
        return make(errFileNotFound, message);
    case SQLITE_BUSY:
        return make(errRecordLocked, {});
    case SQLITE_LOCKED:
        return make(errTableLocked, {});
    case SQLITE_READONLY:
        return make(errReadOnly, {});
    case SQLITE_FULL:
        return make(errDiskFull, {});
    case SQLITE_IOERR:
        return make(errDatabaseUnreachable, message);
    case SQLITE_CORRUPT:
        return make(errDamagedFile, message);
    case SQLITE_TOOBIG:
        return make(errFieldTooSmall, {});
    case SQLITE_CONSTRAINT:
        // "UNIQUE constraint failed: T.Code" is a duplicate. Other constraints, such as NOT NULL,
        // leave the switch, match none of the patterns below and end as the reserved error with
        // SQLite's own message.
        if (message.contains(QLatin1String("UNIQUE")) || message.contains(QLatin1String("PRIMARY KEY")))
            return make(errDuplicateKey, {});
        break;
    default:
        break;
    }
    // Static, so each pattern is compiled once. The anchor keeps a message that merely quotes such
    // words further on from matching.
    static const QRegularExpression tableExists(QStringLiteral("^table (\\S+) already exists"));
    static const QRegularExpression noTable(QStringLiteral("^no such table: (\\S+)"));
    if (auto m = tableExists.match(message); m.hasMatch())
        return make(errTableExists, m.captured(1));
    if (message.startsWith(QLatin1String("duplicate column name")))
        return make(errFieldExists, afterColon(message));
    if (auto m = noTable.match(message); m.hasMatch())
        return make(errTableNotFound, m.captured(1));
    // DAO takes a name it cannot resolve for a parameter without a value, so an unknown column
    // gets the "too few parameters" number.
    if (message.startsWith(QLatin1String("no such column")))
        return make(errTooFewParameters, afterColon(message));
    return make(errReserved, message);
}

namespace {
// The first double-quoted name of a server message ("relation "x" ...").
QString quotedInMessage(const QString& message) {
    // In 'column "total" of relation "orders" already exists' the first quoted name is the column,
    // the one the description needs. A message without double quotes, as in a server language that
    // uses other quotation marks, is returned whole.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    const auto m = quoted.match(message);
    return m.hasMatch() ? m.captured(1) : message;
}
} // namespace

// An SQLSTATE does not depend on the server's language, so the number is chosen from it; the
// message serves for the name or as the detail.
DaoError errorFromServer(const QString& sqlstate, const QString& message, bool lockRequest) {
    auto make = [](long n, const QString& detail = {}) { return DaoError(n, errorDescription(n, detail)); };
    struct Code {
        const char* state;
        long number;
        bool named;  // the description takes the name quoted in the message
    };
    static constexpr Code kCodes[] = {
        {"23505", errDuplicateKey, false},    {"40P01", errRecordLocked, false},
        {"42P01", errTableNotFound, true},    {"42703", errTooFewParameters, true},
        {"42P07", errTableExists, true},      {"42701", errFieldExists, true},
        {"22001", errFieldTooSmall, false},   {"42501", errReadOnly, false},
        {"25006", errReadOnly, false},        {"28P01", errNotValidPassword, false},
        {"3D000", errOdbcConnectionFailed, true},
    };
    // The server gives this one state for any lock it could not get, so the caller says whether it
    // had asked for a table lock or was running an ordinary statement.
    if (sqlstate == QLatin1String("55P03")) return make(lockRequest ? errTableLocked : errRecordLocked);
    // These states are compared whole, before the test by prefix below.
    for (const Code& c : kCodes)
        if (sqlstate == QLatin1String(c.state)) return make(c.number, c.named ? quotedInMessage(message) : QString());
    // The session ended under the statement (the server stopped, or an
    // administrator ended it): the program's reconnect path takes over.
    if (sqlstate.isEmpty() || sqlstate.startsWith(QLatin1String("08")) || sqlstate.startsWith(QLatin1String("57P")))
        return make(errObjectInvalid);
    // The server's message is kept as the detail, since the number alone says nothing about the
    // cause. A cancelled statement (57014) ends here too, as it does not begin with 57P.
    return make(errReserved, message);
}

// For a connection that could not be opened, where the state is searched for inside the message.
// The database name comes from the caller, so it does not depend on how the server quotes it.
DaoError connectionErrorFromServer(const QString& message, const QString& database) {
    auto make = [](long n, const QString& detail = {}) { return DaoError(n, errorDescription(n, detail)); };
    // The verbose message carries the SQLSTATE whatever the server's language.
    if (message.contains(QLatin1String("28P01")))
        return make(errNotValidPassword);
    if (message.contains(QLatin1String("3D000"))) return make(errOdbcConnectionFailed, database);
    // simplified() turns the line breaks of a libpq message into single spaces, so the description
    // stays on one line.
    return make(errServerUnavailable, message.simplified());
}

} // namespace dao
