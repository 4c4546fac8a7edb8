// Hands arbitrary bytes to the export file's reader: it must give a
// complete export or one error, never fail in an undefined way, and an
// export it gives must survive a write and a second read unchanged.
#include "employees/ExportFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace exportfile;
    const ExportReadResult read = ReadExport(QByteArrayView(data, qsizetype(size)));
    if (!read.ok()) {
        if (ReadErrorMessage(read.error, true).text.isEmpty()) std::abort();
        return 0;
    }
    const std::optional<QByteArray> written = WriteExport(*read.data);
    if (!written) return 0;  // a kept text holds what the writer refuses (a CR)
    const ExportReadResult again = ReadExport(*written);
    if (!again.ok() || WriteExport(*again.data) != written) std::abort();
    return 0;
}
