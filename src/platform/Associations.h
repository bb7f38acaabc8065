#pragma once

#include <filesystem>

namespace pagebell {

// The program the desktop opens a document with.
class Associations {
public:
    virtual ~Associations() = default;
    // The executable's absolute path, or empty when no program is associated.
    virtual std::filesystem::path FindExecutable(const std::filesystem::path& document) const = 0;
};

} // namespace pagebell
