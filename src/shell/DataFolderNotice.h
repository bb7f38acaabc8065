#pragma once

#include "store/OsError.h"

#include <filesystem>

namespace pagebell {

class Dialogs;
class Paths;

// Where a portable copy keeps its data when that is not its own folder, told once for that
// folder, not at every start: a copy unpacked where others may write keeps it in the user's
// data folder instead, and a copy whose folder cannot be written has its entries copied there.
void TellWhereDataIsKept(const Paths& paths, Dialogs& dialogs);

// The data folder cannot even hold the lock that keeps a second copy off it (it is read-only,
// say): the program runs on the entries it can read and says what is wrong, in a box and on
// its standard error.
void TellDataFolderUnusable(const std::filesystem::path& folder, OsError reason, Dialogs& dialogs);

} // namespace pagebell
