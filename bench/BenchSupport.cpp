#include "BenchSupport.h"

#include <QDir>
#include <QFile>

namespace bench {

QString BenchDataFolder() {
    return qEnvironmentVariable("TALLYRA_BENCH_DATA", QDir::temp().filePath(QStringLiteral("tallyra-bench")));
}

GeneratedDatabase SharedGeneratedDatabase() { return GeneratedFileDatabase(BenchDataFolder()); }

dao::Database OpenGenerated(dao::Workspace ws, const GeneratedDatabase& data, bool readOnly, const QString& file) {
    return ws.OpenDatabase(file.isEmpty() ? data.file : file, false, readOnly, QStringLiteral(";PWD=") + data.key);
}

double ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 : 0;
}

}  // namespace bench
