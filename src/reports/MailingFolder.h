#pragma once
// The folder of one report mailing's pages, in the program folder: each
// mailing has its own, since another run of the program in the same program
// folder may mail pages of the same name at the same moment. It is locked
// (flock) for as long as it lives and removed with its pages at its end; a
// folder whose lock is free was left by a run that died, and the next
// mailing removes it.
#include <QString>

namespace reports {

class MailingFolder {
public:
    // Removes the folders dead runs left in `programFolder`, then makes and
    // locks this mailing's own; valid() is false when it cannot be made.
    explicit MailingFolder(const QString& programFolder);
    ~MailingFolder();
    MailingFolder(const MailingFolder&) = delete;
    MailingFolder& operator=(const MailingFolder&) = delete;

    bool valid() const { return fd_ >= 0; }
    // The path of the file `name` in it (empty when not valid).
    QString filePath(const QString& name) const;

    // The name pattern of these folders, for a look at what is left.
    static QString namePattern();

private:
    QString path_;
    int fd_ = -1;
};

}  // namespace reports
