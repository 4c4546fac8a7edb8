#pragma once
// Files that earlier runs left in the program folder.

namespace startup {

// Deletes what earlier runs and updates left behind, among them the
// connection and mail-error logs. "Errors.log" is kept.
void DeleteLeftoverFiles();
// The command file of a restart on another database.
void DeleteRestartFile();

} // namespace startup
