/*
 * Finds out whether a typed category name is already in use among the year's active categories.
 * ListedCategories reads the names in one language, CategoryNamesTaken compares both typed names
 * with them, and CategoryNameTakenText words the refusal. CategoryNamesCheck packs the three into
 * a function that a write can run on its own connection, so the test is made on the list as it
 * stands at that moment.
 */
#include "structure/CategoryNames.h"

#include "core/modCommon.h"
#include "ui/MessageBox.h"

namespace categories {

std::vector<ListedCategory> ListedCategories(dao::Database db, qint16 year, bool english) {
    const QString name = english ? QStringLiteral("CategoryEnglishName") : QStringLiteral("CategoryFrenchName");
    std::vector<ListedCategory> listed;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT RecordID, ") + name +
                                             QStringLiteral(" AS ShownName FROM Categories WHERE FiscalYear = ? AND "
                                                            "Active = 1 ORDER BY ") +
                                             name + QStringLiteral(" COLLATE LOCALE, RecordID"),
                                         {year});
    // Names are trimmed here because the comparison trims the typed names too; blanks on one side
    // alone would hide a match.
    for (; !rs.isEOF(); rs.MoveNext())
        listed.push_back({rs.Fields(QStringLiteral("RecordID")).toInt(),
                          rs.Fields(QStringLiteral("ShownName")).toString().trimmed()});
    rs.Close();
    return listed;
}

structure::TakenNames CategoryNamesTaken(const std::vector<ListedCategory>& listed, qint32 self,
                                         const QString& englishName, const QString& frenchName,
                                         const QString& originalName) {
    structure::TakenNames taken;
    // The list holds one language: both typed names meet the same names.
    for (const ListedCategory& c : listed) {
        // The category being edited is skipped, so saving it under its own name is not a clash.
        if (c.id == self) continue;
        taken.english = taken.english || c.name == englishName.trimmed();
        taken.french = taken.french || c.name == frenchName.trimmed();
    }
    // The excuse compares the text untrimmed: with "Leave" loaded, "Leave" is excused even if
    // another category has that name, but "Leave " is not.
    if (originalName == englishName) taken.english = false;
    if (originalName == frenchName) taken.french = false;
    return taken;
}

QString CategoryNameTakenText(bool englishName) {
    using modCommon::Tr;
    return (englishName ? Tr("The English name you specified for the category has already been used in fiscal year ",
                             "Le nom anglais de la catégorie a déjà été utilisé au cours de l'année fiscale ")
                        : Tr("The French name you specified for the category has already been used in fiscal year ",
                             "Le nom français de la catégorie a déjà été utilisé au cours de l'année fiscale ")) +
           modCommon::gsFiscalYear + QLatin1Char('!');
}

structure::NameCheck CategoryNamesCheck(qint32 self, const QString& englishName, const QString& frenchName,
                                        const QString& originalName) {
    // Year and language are fixed when the check is built, while the list is read when it runs.
    // The lambda copies its values, so it does not depend on the caller's strings staying alive.
    const qint16 year = modCommon::giFiscalYear;
    const bool english = modCommon::gblnEnglish == -1;
    return [=](dao::Database db) {
        structure::RefuseTaken(CategoryNamesTaken(ListedCategories(db, year, english), self, englishName, frenchName,
                                                  originalName),
                               CategoryNameTakenText);
    };
}

} // namespace categories
