#pragma once

namespace pagebell {

class Dialogs;
class Paths;

// A portable copy unpacked where others may write keeps its data in the user's data folder
// instead; the user is told so once for that folder, not at every start.
void TellWhereDataIsKept(const Paths& paths, Dialogs& dialogs);

} // namespace pagebell
