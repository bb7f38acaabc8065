// The tray menu's Startup items.
#include "shell/Top.h"

namespace pagebell {

void TfrmTop::mmRegistClick() {}
void TfrmTop::mmSDelClick() {}

} // namespace pagebell
