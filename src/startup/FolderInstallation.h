#pragma once
// The installation of a program folder: an empty main database for the
// set-up wizard to fill, the sealing key, and last an empty Config.mdb
// (whose empty Configuration table makes the first start run the set-up
// wizard). Every file made here is readable by its owner alone.
//
// Each file is made under a temporary name beside its place and takes its
// name only once whole and on the disk, Config.mdb last: a folder holds a
// Config.mdb only when everything before it is in place. A run stopped
// part-way leaves only temporaries, which the next run removes. The next
// run also looks at what is in place, for what earlier versions stopped
// part-way left there: a database file without a single table holds
// nothing and is made again, as is an empty key file or a missing one while
// nothing was configured (so nothing can have been sealed with it); any
// other fault is told and left as it is.
#include <QStringList>

namespace install {

struct FolderInstallation {
    bool made = false;   // this run installed the folder (it made Config.mdb)
    QStringList mended;  // what an earlier run left, and what was done with it
    QStringList left;    // faults found and left as they are: the folder cannot be used so
};

// Installs the program folder, or looks at and mends an installed one. Two
// runs on one folder take turns. Raises the engine's error when a file
// cannot be made.
FolderInstallation InstallProgramFolder();

} // namespace install
