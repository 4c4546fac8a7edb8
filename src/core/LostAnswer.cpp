/*
 * Settles a commit whose answer was lost and words the result for the user. Commit() lets other
 * errors through; for an unknown outcome it obtains a read from ThisCommit(), runs it through
 * ReadBack() and throws Settled with both the finding and the read, so that a window can keep it
 * and ask again later. The text functions then turn a Found value into a message or title in
 * either language.
 */
#include "core/LostAnswer.h"

#include "db/ErrorKinds.h"

namespace lostanswer {

Found ReadBack(dao::Database db, const WasSaved& wasSaved) {
    // Calling an empty std::function throws std::bad_function_call, which the handler below does
    // not catch, so it is tested first.
    if (!wasSaved) return Found::Unknown;
    try {
        return wasSaved(db) ? Found::Saved : Found::NotSaved;
    } catch (const dao::DaoError&) {
        // A failed read says nothing about the commit, so it must not be reported as NotSaved,
        // which would invite writing the change twice.
        return Found::Unknown;
    }
}

WasSaved ThisCommit(dao::Database db, WasSaved byValues) {
    // The mark is taken now and copied into the returned function, so a later read still asks
    // about this commit whatever the session has done since.
    const dao::CommitMark mark = db.isOpen() ? db.LostCommit() : dao::CommitMark{};
    if (!mark.isSet()) return byValues;
    return [mark](dao::Database session) {
        switch (session.OutcomeOf(mark)) {
        case dao::CommitOutcome::Committed: return true;
        case dao::CommitOutcome::RolledBack: return false;
        case dao::CommitOutcome::Unknown: break;
        }
        // A bool has no third answer, so an undecided outcome leaves as an error, which ReadBack()
        // turns into Found::Unknown.
        throw dao::DaoError(dao::errCommitOutcomeUnknown, QString());
    };
}

void Commit(dao::Transaction& transaction, dao::Database db, const WasSaved& wasSaved) {
    try {
        transaction.Commit();
    } catch (const dao::DaoError& error) {
        // The bare throw passes on the original error object with its own type; only an unknown
        // outcome is worth reading back.
        if (!dao::isOutcomeUnknown(error.number())) throw;
        // The read is fixed before ReadBack() uses the session, and the same one goes into Settled
        // for later tries.
        const WasSaved thisCommit = ThisCommit(db, wasSaved);
        throw Settled(error, ReadBack(db, thisCommit), thisCommit);
    }
}

QString FoundText(const dao::DaoError& lost, Found found, bool english) {
    const auto pick = [english](const char* en, const char* fr) { return QString::fromUtf8(english ? en : fr); };
    // Its description says the change may have been saved and to look first.
    if (found == Found::Unknown) return lost.text();
    // Only Saved and NotSaved get this far, so the two-way choice below is complete; a further
    // Found value would be worded as not saved.
    return pick("The connection to the database was lost as the change was being saved. ",
                "La connexion à la banque de données a été perdue pendant l'enregistrement de la modification. ") +
           (found == Found::Saved
                ? pick("Read again once connected anew, the database shows that the change was saved.",
                       "Relue après une nouvelle connexion, la banque de données montre que la modification a été "
                       "enregistrée.")
                : pick("Read again once connected anew, the database shows that the change was not saved: nothing "
                       "of it was written.",
                       "Relue après une nouvelle connexion, la banque de données montre que la modification n'a pas "
                       "été enregistrée: rien n'en a été écrit."));
}

QString EarlierFoundText(Found found, const QString& what, bool english) {
    const auto pick = [english](const char* en, const char* fr) { return QString::fromUtf8(english ? en : fr); };
    // Both languages need the %1, which takes the name of the change: "... was being saved:
    // «Payroll East»."
    const QString lost = pick("The connection to the database was lost as an earlier change was being saved: %1.",
                              "La connexion à la banque de données a été perdue pendant l'enregistrement d'une "
                              "modification antérieure: %1.")
                             .arg(what) +
                         QLatin1Char(' ');
    switch (found) {
    case Found::Saved:
        return lost + pick("Read again now, the database shows that it was saved.",
                           "Relue maintenant, la banque de données montre qu'elle a été enregistrée.");
    case Found::NotSaved:
        return lost + pick("Read again now, the database shows that it was not saved: nothing of it was written.",
                           "Relue maintenant, la banque de données montre qu'elle n'a pas été enregistrée: rien "
                           "n'en a été écrit.");
    case Found::Unknown:
        break;
    }
    // This promises that nothing more was written, so a caller that shows it must not have gone on
    // to save.
    return lost + pick("The database still cannot be read to learn whether it was saved, so nothing more was "
                       "written: what you typed now was not saved, and is kept.",
                       "La banque de données ne peut toujours pas être lue pour savoir si elle a été enregistrée; "
                       "rien d'autre n'a donc été écrit: ce que vous venez de taper n'a pas été enregistré et est "
                       "conservé.");
}

QString EarlierChangeTitle(Found found, bool english) {
    // Unknown gets the error title because the new save was held back too; the other two findings
    // are only news about the earlier change.
    if (found == Found::Unknown)
        return english ? QStringLiteral("AN ERROR HAS OCCURRED:") : QStringLiteral("UNE ERREUR EST SURVENUE:");
    return english ? QStringLiteral("EARLIER CHANGE:") : QStringLiteral("MODIFICATION ANTÉRIEURE:");
}

QString EarlierSavedText(bool english) {
    // FoundText() reads the error for Unknown only, so with Saved this empty one never reaches the
    // user.
    return FoundText(dao::DaoError(0, QString()), Found::Saved, english) + QLatin1Char(' ') +
           QString::fromUtf8(english ? "What was changed in the window since was not written: make those changes "
                                       "again, if they are still wanted, on the entry as the database holds it now."
                                     : "Ce qui a été changé dans la fenêtre depuis n'a pas été enregistré : refaites "
                                       "ces changements, s'ils sont encore souhaités, sur l'enregistrement tel que "
                                       "la banque de données le contient maintenant.");
}

QString ForgottenUnknownText(const dao::DaoError& lost, bool english) {
    return lost.text() + QStringLiteral("\r\n\r\n") +
           QString::fromUtf8(english ? "It still cannot be read back, and the window no longer holds it: look at "
                                       "the data before making the change again."
                                     : "Elle ne peut toujours pas être relue, et la fenêtre ne la conserve plus : "
                                       "vérifiez les données avant de refaire la modification.");
}

} // namespace lostanswer
