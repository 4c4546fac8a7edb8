#pragma once
// Files holding personal data or a secret are their owner's alone: made
// 0600 in folders made 0700, and the installation's own secrets refused at
// start when other accounts may read or change them.
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

namespace privatefiles {

inline constexpr QFile::Permissions kFileMode = QFile::ReadOwner | QFile::WriteOwner;

// From now on every file and folder the process makes without a mode of its
// own (printed PDF files, database files) is its owner's alone.
void KeepNewFilesPrivate();

// Makes the folder (and its parents) when missing; a folder it makes is
// 0700. False when it cannot be made.
bool MakeFolder(const QString& folder);

// The program folder's files that hold the installation's secrets.
QStringList SecretFiles();

// The first of `files` that exists and that accounts other than its owner
// may read or write.
std::optional<QString> FirstExposed(const QStringList& files);

// The refusal naming the file and the command that mends it.
QString ExposedMessage(const QString& file, bool english);

} // namespace privatefiles
