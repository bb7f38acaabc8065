// The favourites command: the Favorites folder's shortcuts offered for installing.
#include "forms/Main.h"

namespace pagebell {

void TfrmMain::ybOkiniBtnClick() {}

} // namespace pagebell
