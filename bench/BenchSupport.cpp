#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace bench {

QString BenchDataFolder() {
    return qEnvironmentVariable("TALLYRA_BENCH_DATA", QDir::temp().filePath(QStringLiteral("tallyra-bench")));
}

GeneratedDatabase SharedGeneratedDatabase() { return GeneratedFileDatabase(BenchDataFolder()); }

dao::Database OpenGenerated(dao::Workspace ws, const GeneratedDatabase& data, bool readOnly, const QString& file) {
    return ws.OpenDatabase(file.isEmpty() ? data.file : file, false, readOnly, QStringLiteral(";PWD=") + data.key);
}

QString PreparedCopy(const GeneratedDatabase& data, const QString& source, const QString& prefix,
                     const std::function<void(dao::Database)>& prepare) {
    const QString prepared = QDir(BenchDataFolder()).filePath(prefix + QFileInfo(data.file).fileName());
    if (QFileInfo::exists(prepared)) return prepared;
    const QString part = prepared + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(source, part)) qFatal("cannot copy %s", qPrintable(source));
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    prepare(OpenGenerated(ws, data, false, part));
    ws.Close();
    QFile::rename(part, prepared);
    return prepared;
}

ScratchCopy::ScratchCopy(const GeneratedDatabase& data, const QString& file) : ws_(dao::DBEngine::CreateWorkspace()) {
    const QString copy = dir_.filePath(QStringLiteral("Tallyra.mdb"));
    if (!QFile::copy(file, copy)) qFatal("cannot copy %s", qPrintable(file));
    db = OpenGenerated(ws_, data, false, copy);
}

ScratchCopy::~ScratchCopy() { ws_.Close(); }

double SumOfColumn(dao::Database db, const QString& sql, const QVariantList& params, const QString& column) {
    double sum = 0;
    for (dao::Recordset rs = db.OpenRecordset(sql, params); !rs.isEOF(); rs.MoveNext())
        sum += rs.Fields(column).toDouble();
    return sum;
}

double ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 : 0;
}

}  // namespace bench
