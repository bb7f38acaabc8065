#pragma once

#include <windows.h>

#include <string>

namespace pagebell {

// The system's wording of an error code (a Win32 error or an HRESULT), in UTF-8.
std::string SystemMessage(DWORD code);

} // namespace pagebell
