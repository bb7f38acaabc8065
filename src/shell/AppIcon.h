#pragma once

#include <QIcon>

namespace pagebell {

// The program's icon: a yellow bell on teal, drawn at the sizes the tray and windows ask for.
QIcon AppIcon();

} // namespace pagebell
