#include "core/LostAnswer.h"

#include "db/ErrorKinds.h"

namespace lostanswer {

Found ReadBack(dao::Database db, const WasSaved& wasSaved) {
    if (!wasSaved) return Found::Unknown;
    try {
        return wasSaved(db) ? Found::Saved : Found::NotSaved;
    } catch (const dao::DaoError&) {
        return Found::Unknown;
    }
}

void Commit(dao::Transaction& transaction, dao::Database db, const WasSaved& wasSaved) {
    try {
        transaction.Commit();
    } catch (const dao::DaoError& error) {
        if (!dao::isOutcomeUnknown(error.number())) throw;
        throw Settled(error, ReadBack(db, wasSaved), wasSaved);
    }
}

QString FoundText(const dao::DaoError& lost, Found found, bool english) {
    const auto pick = [english](const char* en, const char* fr) { return QString::fromUtf8(english ? en : fr); };
    // Its description says the change may have been saved and to look first.
    if (found == Found::Unknown) return lost.text();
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

QString EarlierSavedText(bool english) {
    return FoundText(dao::DaoError(0, QString()), Found::Saved, english) + QLatin1Char(' ') +
           QString::fromUtf8(english ? "What was changed in the window since was not written: make those changes "
                                       "again, if they are still wanted, on the entry as the database holds it now."
                                     : "Ce qui a été changé dans la fenêtre depuis n'a pas été enregistré : refaites "
                                       "ces changements, s'ils sont encore souhaités, sur l'enregistrement tel que "
                                       "la banque de données le contient maintenant.");
}

} // namespace lostanswer
