#pragma once
// A backup copy that never stands under its name unless it is whole. The
// copy is written under a temporary name beside its destination, created
// exclusively and locked while it is written; it takes the destination's
// name only once complete and synced, and never a name another file holds.
// A copy killed midway leaves only a temporary file, which the next copy to
// the same destination removes.
#include <QString>
#include <functional>

namespace dao {

class BackupFile {
public:
    // Removes the dead leftovers of earlier copies to `destination` and
    // creates this copy's temporary file. Throws DaoError (3204 when the
    // destination exists, 3026 when the disk is full).
    explicit BackupFile(const QString& destination);
    // Removes the temporary file unless the copy was published.
    ~BackupFile();
    BackupFile(const BackupFile&) = delete;
    BackupFile& operator=(const BackupFile&) = delete;

    // Where the copy is written.
    QString temporaryPath() const { return temporary_; }
    // Syncs the copy and gives it the destination's name; 3204 when another
    // file took that name meanwhile (the copy is then discarded).
    void publish();

private:
    QString destination_;
    QString temporary_;
    int fd_ = -1;
    bool published_ = false;
};

// Tests only: runs after each step of a database copy, with the pages still
// to copy, so a test can end or slow a copy midway.
using BackupStepHook = std::function<void(int remainingPages)>;
void setBackupStepHook(BackupStepHook hook);
void backupStepDone(int remainingPages);

} // namespace dao
