// Starting the program at login: the shortcut in the Startup folder and its menu items.
#include "forms/Main.h"

namespace pagebell {

void TfrmMain::mmRegistClick() {}
void TfrmMain::mmSDelClick() {}

} // namespace pagebell
