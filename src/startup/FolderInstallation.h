#pragma once
// The installation of a program folder: an empty Config.mdb (whose empty
// Configuration table makes the first start run the set-up wizard), an
// empty main database beside it for the wizard to fill, and the sealing
// key. Every file made here is readable by its owner alone.

namespace install {

// False when the folder is installed already (it holds a Config.mdb),
// which is then left as it is. Raises the engine's error on failure.
bool InstallProgramFolder();

} // namespace install
