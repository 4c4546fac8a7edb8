/*
 * Turns the cached employee list of one fiscal year into display lines, each paired with the
 * employee's id. SourceLines and TargetLines each run one query and copy its rows in the order the
 * database returns them; TargetLines has TargetLineText lay out each row. TemplateNameOf works
 * back from a finished source line, so it depends on the comma and space that SourceLines writes.
 */
#include "employees/BatchLists.h"

namespace batch {

QString TargetLineText(const QString& organization, const QString& department, const QString& group,
                       const QString& family, const QString& first) {
    // Cutting to 14 before padding to 16 leaves at least two spaces between columns, however long
    // the name. The three units take 48 characters, so a whole line has at most 73.
    auto column = [](const QString& name) { return name.left(14).leftJustified(16, QLatin1Char(' ')); };
    return column(organization) + column(department) + column(group) +
           (family + QStringLiteral(", ") + first).left(25);
}

QString TemplateNameOf(const QString& sourceLine) {
    // Splits at the first comma: in "Family, First" it stands at 6, so the first name is read from
    // 8, past the comma and the space.
    const qsizetype comma = sourceLine.indexOf(QLatin1Char(','));
    // A line without a comma comes back unchanged.
    if (comma < 0) return sourceLine;
    return sourceLine.mid(comma + 2) + QLatin1Char(' ') + sourceLine.left(comma);
}

std::vector<ListLine> SourceLines(dao::Database db, qint16 fiscalYear) {
    std::vector<ListLine> lines;
    // EmplID settles the order of people with the same name, so they do not change places between
    // two readings.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT EmplID, FamilyName, FirstName FROM Employees_List WHERE FiscalYear = ? "
                       "ORDER BY FamilyName COLLATE LOCALE, FirstName COLLATE LOCALE, EmplID"),
        {fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext())
        lines.push_back({rs.Fields(QStringLiteral("EmplID")).toLongLong(),
                         rs.Fields(QStringLiteral("FamilyName")).toString() + QStringLiteral(", ") +
                             rs.Fields(QStringLiteral("FirstName")).toString()});
    return lines;
}

std::vector<ListLine> TargetLines(dao::Database db, qint16 fiscalYear, bool english) {
    // Becomes part of the column names, as in L.OrgEnglishName. A column name cannot be bound as a
    // parameter, so it is put in as text from these fixed words, while the year is bound.
    const QString language = english ? QStringLiteral("English") : QStringLiteral("French");
    const QString org = QStringLiteral("L.Org") + language + QStringLiteral("Name");
    const QString dept = QStringLiteral("L.Dept") + language + QStringLiteral("Name");
    const QString grp = QStringLiteral("L.Group") + language + QStringLiteral("Name");
    std::vector<ListLine> lines;
    // The sort uses the full unit names, so two units that look alike once cut to 14 characters
    // still keep their people apart.
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT L.EmplID, %1 AS OrgName, %2 AS DeptName, %3 AS GroupName, L.FamilyName, L.FirstName "
                       "FROM Employees_List AS L INNER JOIN Employees AS E ON L.EmplID = E.RecordID "
                       "WHERE L.FiscalYear = ? ORDER BY %1 COLLATE LOCALE, %2 COLLATE LOCALE, %3 COLLATE LOCALE, "
                       "L.FamilyName COLLATE LOCALE, L.FirstName COLLATE LOCALE, L.EmplID")
            .arg(org, dept, grp),
        {fiscalYear});
    for (; !rs.isEOF(); rs.MoveNext())
        lines.push_back({rs.Fields(QStringLiteral("EmplID")).toLongLong(),
                         TargetLineText(rs.Fields(QStringLiteral("OrgName")).toString(),
                                        rs.Fields(QStringLiteral("DeptName")).toString(),
                                        rs.Fields(QStringLiteral("GroupName")).toString(),
                                        rs.Fields(QStringLiteral("FamilyName")).toString(),
                                        rs.Fields(QStringLiteral("FirstName")).toString())});
    return lines;
}

} // namespace batch
