#pragma once

#include <cstdlib>
#include <memory>
#include <string>

namespace pagebell {

// A reply of libxcb, which the caller frees.
template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The screen number of DISPLAY (":0.1" is screen 1).
inline int DisplayScreen() {
    const char* display = std::getenv("DISPLAY");
    const std::string text = display ? display : "";
    const std::size_t dot = text.rfind('.');
    const std::size_t colon = text.rfind(':');
    if (dot == std::string::npos || colon == std::string::npos || dot < colon) {
        return 0;
    }
    return std::atoi(text.c_str() + dot + 1);
}

} // namespace pagebell
