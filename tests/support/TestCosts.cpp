/*
 * Makes cheap password digests for fixtures and records the processor time a test program used.
 * The logging has two stages: LogProcessorTimeAtExit builds a label from the command line in
 * gTestName and registers logProcessorTime, which reads that label when the process exits. Without
 * the environment variable no exit handler is registered.
 */
#include "support/TestCosts.h"

#include <QByteArray>
#include <QByteArrayList>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

QString FixtureDigest(const QString& typed) {
    // sodium_init returns 1 when the library is already initialised, so repeated calls pass and
    // just a negative result is a failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    // Upper-casing comes before hashing, so "Secret" and "SECRET" are the same password.
    const QByteArray password = typed.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.constData(), static_cast<unsigned long long>(password.size()),
                              crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while computing a password digest");
    return QString::fromLatin1(out);
}

namespace {

QByteArray gTestName;

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

void logProcessorTime() {
    const QByteArray file = qgetenv("TALLYRA_TEST_CPU_LOG");
    if (file.isEmpty()) return;
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    const QByteArray line = QByteArray::number(seconds(self.ru_utime) + seconds(children.ru_utime), 'f', 2) + ' ' +
                            QByteArray::number(seconds(self.ru_stime) + seconds(children.ru_stime), 'f', 2) + ' ' +
                            gTestName + '\n';
    // One write to a file opened for appending: lines of tests running side
    // by side do not mix.
    const int fd = ::open(file.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}

} // namespace

// Has to run before InitGoogleTest, which takes the flags it knows out of argv.
void LogProcessorTimeAtExit(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("TALLYRA_TEST_CPU_LOG")) return;
    gTestName = QByteArray(argv[0]).mid(QByteArray(argv[0]).lastIndexOf('/') + 1);
    for (int i = 1; i < argc; ++i) {
        // 15 is the length of "--gtest_filter=". A filter "A.x:A.y:A.z" gives the label "A.x and 2
        // more".
        if (std::strncmp(argv[i], "--gtest_filter=", 15) == 0) {
            // ctest runs a group of tests per process: named by its first.
            const QByteArrayList names = QByteArray(argv[i] + 15).split(':');
            gTestName = names.first();
            if (names.size() > 1) gTestName += " and " + QByteArray::number(names.size() - 1) + " more";
        }
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) gTestName += " (listing its tests)";
    }
    std::atexit(logProcessorTime);
}
