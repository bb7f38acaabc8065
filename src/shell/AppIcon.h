#pragma once

#include <QIcon>

namespace pagebell {

// The program's icon: the installed theme icon named after the application id when the
// desktop's icon theme has it, otherwise the same page and bell drawn here, so that a copy
// run where it was built or unpacked looks the same.
QIcon AppIcon();

} // namespace pagebell
