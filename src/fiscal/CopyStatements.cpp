#include "fiscal/CopyStatements.h"

#include "db/Dao.h"
#include "db/DatabaseSchema.h"

#include <QMap>
#include <QStringList>

namespace fiscal {

namespace {

using Overrides = QMap<QString, QString>;

// The RecordID of the new year's copy of the row that `sourceColumn`
// points to; NULL when it has none.
QString copyOf(const char* table, const char* sourceColumn, qint16 newYear) {
    return QStringLiteral("(SELECT x.RecordID FROM %1 x WHERE x.FiscalYear = %2 AND x.PreviousID > 0 AND "
                          "x.PreviousID = s.%3 ORDER BY x.RecordID LIMIT 1)")
        .arg(QLatin1String(table), dao::sqlNumber(qint64(newYear)), QLatin1String(sourceColumn));
}

// A LEFT JOIN of the new year's copies of `table` as `alias`, one row per
// source (its first copy), matched to the source row's `sourceColumn`: the
// few copies gathered once for all the rows, where a sub-select looked for
// them row by row. Joined to the source rows' side, so that an engine that
// cannot tell how many copies the new year holds (none when it last
// counted) still reads the source rows once.
QString copiesJoin(const char* table, const char* alias, const char* sourceColumn, qint16 newYear) {
    return QStringLiteral(" LEFT JOIN (SELECT PreviousID, MIN(RecordID) AS RecordID FROM %1 WHERE FiscalYear = %2 AND "
                          "PreviousID > 0 GROUP BY PreviousID) %3 ON %3.PreviousID = s.%4")
        .arg(QLatin1String(table), dao::sqlNumber(qint64(newYear)), QLatin1String(alias), QLatin1String(sourceColumn));
}

// The author columns of a copy: written by the program, never modified.
Overrides copyColumns(qint16 newYear, qint32 today, const char* enteredBy, const char* enteredDate) {
    return {{QStringLiteral("FiscalYear"), dao::sqlNumber(qint64(newYear))},
            {QLatin1String(enteredBy), QStringLiteral("'SYSTEM'")},
            {QLatin1String(enteredDate), dao::sqlNumber(qint64(today))},
            {QStringLiteral("ModifiedBy"), QStringLiteral("''")},
            {QStringLiteral("ModifiedDate"), QStringLiteral("0")},
            {QStringLiteral("PreviousID"), QStringLiteral("s.RecordID")}};
}

// An employee's units taken from the copies the joins of unitCopiesJoin find.
Overrides joinedUnits(Overrides o) {
    o.insert(QStringLiteral("OrganizationID"), QStringLiteral("COALESCE(o.RecordID, 0)"));
    o.insert(QStringLiteral("DepartmentID"), QStringLiteral("COALESCE(d.RecordID, 0)"));
    o.insert(QStringLiteral("GroupID"), QStringLiteral("COALESCE(g.RecordID, 0)"));
    return o;
}

QString unitCopiesJoin(qint16 newYear) {
    return copiesJoin("Organizations", "o", "OrganizationID", newYear) +
           copiesJoin("Departments", "d", "DepartmentID", newYear) + copiesJoin("Groups", "g", "GroupID", newYear);
}

// One source row (`rows` 1, its RecordID the parameter), or `rows` of
// them: the list of (place, RecordID) pairs, two parameters a row, copied
// in the list's order. `withApprovers`: each row of the list, even alone,
// brings after its RecordID the copy's main and backup approvers and its
// organisation, department and group.
// `joins` come after the source row's, in the forms of several rows.
QString copyStatement(const QString& table, const Overrides& overrides, int rows, const QStringList& required = {},
                      const QString& joins = {}, bool withApprovers = false) {
    const schema::Table* t = schema::findMainTable(table);
    QStringList names, values;
    for (const schema::Column& c : t->columns) {
        if (c.kind == schema::Kind::Autonumber || c.kind == schema::Kind::Autonumber16) continue;
        names << c.name;
        values << overrides.value(c.name, QStringLiteral("s.") + c.name);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM ")
                      .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    const bool list = rows != 1 || withApprovers;
    if (rows == kTickedAsArray) {
        // Each source row found by its id: joined, the server hashed the
        // whole table once per statement, and a list goes in pieces.
        const char* ticked = withApprovers
                                 ? "unnest(CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY), "
                                   "CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY), CAST(? AS INTEGER ARRAY)) "
                                   "WITH ORDINALITY AS ticked (source, main, backup, organization, department, grp, place) "
                                 : "unnest(CAST(? AS INTEGER ARRAY)) WITH ORDINALITY AS ticked (source, place) ";
        sql += QLatin1String(ticked) +
               QStringLiteral("CROSS JOIN LATERAL (SELECT * FROM %1 WHERE RecordID = ticked.source OFFSET 0) s%2 "
                              "WHERE 1 = 1")
                   .arg(table, joins);
    } else if (!list) {
        sql += table + QStringLiteral(" s WHERE s.RecordID = ?");
    } else {
        // The first pair names the columns, a VALUES list brings the
        // others: the server plans the list as one scan, where a UNION of
        // as many SELECTs took it longer to plan than to run. Typed, as the
        // server gives a bare parameter of a list no type. The list comes
        // first and each source row is found by its id: the file keeps the
        // tables in the order a CROSS JOIN names them, where it otherwise
        // scanned the whole table once a statement.
        const QString head = withApprovers ? QStringLiteral("SELECT CAST(? AS INTEGER) AS place, CAST(? AS INTEGER) AS "
                                                            "source, CAST(? AS INTEGER) AS main, CAST(? AS INTEGER) AS backup, "
                                                            "CAST(? AS INTEGER) AS organization, CAST(? AS INTEGER) AS "
                                                            "department, CAST(? AS INTEGER) AS grp")
                                           : QStringLiteral("SELECT CAST(? AS INTEGER) AS place, CAST(? AS INTEGER) AS source");
        const QString tuple = withApprovers ? QStringLiteral("(CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), "
                                                             "CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), "
                                                             "CAST(? AS INTEGER))")
                                            : QStringLiteral("(CAST(? AS INTEGER), CAST(? AS INTEGER))");
        const QString others =
            rows > 1 ? QStringLiteral(" UNION ALL VALUES ") + QStringList(rows - 1, tuple).join(QStringLiteral(", ")) : QString();
        sql += QStringLiteral("(%1%2) AS ticked CROSS JOIN %3 s%4 WHERE s.RecordID = ticked.source")
                   .arg(head, others, table, joins);
    }
    for (const QString& parent : required) sql += QStringLiteral(" AND ") + parent + QStringLiteral(" IS NOT NULL");
    if (list) sql += QStringLiteral(" ORDER BY ticked.place");
    return sql;
}

} // namespace

QString CopyOrganizationStatement(qint16 newYear, qint32 today, int rows) {
    Overrides o = copyColumns(newYear, today, "EnteredBy", "EnteredDate");
    o.insert(QStringLiteral("Active"), QStringLiteral("1"));
    return copyStatement(QStringLiteral("Organizations"), o, rows);
}

QString CopyDepartmentStatement(qint16 newYear, qint32 today, int rows) {
    Overrides o = copyColumns(newYear, today, "EnteredBy", "EnteredDate");
    o.insert(QStringLiteral("Active"), QStringLiteral("1"));
    if (rows == 1) {
        const QString organization = copyOf("Organizations", "OrganizationID", newYear);
        o.insert(QStringLiteral("OrganizationID"), organization);
        return copyStatement(QStringLiteral("Departments"), o, rows, {organization});
    }
    // Several rows: each parent's copy looked up once, not twice a row.
    o.insert(QStringLiteral("OrganizationID"), QStringLiteral("o.RecordID"));
    return copyStatement(QStringLiteral("Departments"), o, rows, {QStringLiteral("o.RecordID")},
                         copiesJoin("Organizations", "o", "OrganizationID", newYear));
}

QString CopyGroupStatement(qint16 newYear, qint32 today, int rows) {
    Overrides o = copyColumns(newYear, today, "EnteredBy", "EnteredDate");
    o.insert(QStringLiteral("Active"), QStringLiteral("1"));
    if (rows == 1) {
        const QString organization = copyOf("Organizations", "OrganizationID", newYear);
        const QString department = copyOf("Departments", "DepartmentID", newYear);
        o.insert(QStringLiteral("OrganizationID"), organization);
        o.insert(QStringLiteral("DepartmentID"), department);
        return copyStatement(QStringLiteral("Groups"), o, rows, {organization, department});
    }
    o.insert(QStringLiteral("OrganizationID"), QStringLiteral("o.RecordID"));
    o.insert(QStringLiteral("DepartmentID"), QStringLiteral("d.RecordID"));
    return copyStatement(QStringLiteral("Groups"), o, rows, {QStringLiteral("o.RecordID"), QStringLiteral("d.RecordID")},
                         copiesJoin("Organizations", "o", "OrganizationID", newYear) +
                             copiesJoin("Departments", "d", "DepartmentID", newYear));
}

QString CopyEmployeeStatement(qint16 newYear, qint32 today, int rows) {
    Overrides o = copyColumns(newYear, today, "EnteredBy", "DateEntered");
    // A unit left behind leaves him without one, his organisation too: he
    // is carried over with 0 there, and the creation goes on.
    if (rows == 1) {
        o.insert(QStringLiteral("OrganizationID"),
                 QStringLiteral("COALESCE(%1, 0)").arg(copyOf("Organizations", "OrganizationID", newYear)));
        o.insert(QStringLiteral("DepartmentID"),
                 QStringLiteral("COALESCE(%1, 0)").arg(copyOf("Departments", "DepartmentID", newYear)));
        o.insert(QStringLiteral("GroupID"), QStringLiteral("COALESCE(%1, 0)").arg(copyOf("Groups", "GroupID", newYear)));
        return copyStatement(QStringLiteral("Employees"), o, rows);
    }
    return copyStatement(QStringLiteral("Employees"), joinedUnits(o), rows, {}, unitCopiesJoin(newYear));
}

QString CopyEmployeeWithApproversStatement(qint16 newYear, qint32 today, int rows) {
    Overrides o = copyColumns(newYear, today, "EnteredBy", "DateEntered");
    o.insert(QStringLiteral("AttendanceApprovedBy_Main"), QStringLiteral("ticked.main"));
    o.insert(QStringLiteral("AttendanceApprovedBy_Backup"), QStringLiteral("ticked.backup"));
    o.insert(QStringLiteral("OrganizationID"), QStringLiteral("ticked.organization"));
    o.insert(QStringLiteral("DepartmentID"), QStringLiteral("ticked.department"));
    o.insert(QStringLiteral("GroupID"), QStringLiteral("ticked.grp"));
    return copyStatement(QStringLiteral("Employees"), o, rows, {}, {}, true);
}

QString CopyCategoryStatement(qint16 newYear, qint32 today, int rows) {
    return copyStatement(QStringLiteral("Categories"), copyColumns(newYear, today, "CreatedBy", "CreatedDate"), rows);
}

QString CopyLinksStatement(qint16 newYear) {
    const QString year = dao::sqlNumber(qint64(newYear));
    return QStringLiteral("INSERT INTO CategoriesDepartments (FiscalYear, CategoryID, DepartmentID, IsUsed) "
                          "SELECT %1, c.RecordID, d.RecordID, l.IsUsed FROM CategoriesDepartments l "
                          "INNER JOIN Categories c ON c.FiscalYear = %1 AND c.PreviousID > 0 AND "
                          "c.PreviousID = l.CategoryID "
                          "INNER JOIN Departments d ON d.FiscalYear = %1 AND d.PreviousID > 0 AND "
                          "d.PreviousID = l.DepartmentID "
                          "WHERE l.FiscalYear = ? ORDER BY c.RecordID, d.RecordID, l.IsUsed")
        .arg(year);
}

} // namespace fiscal
