#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace pagebell::test {

// The value of one key of a desktop entry as the file's line holds it (no unescaping), or
// "(missing)".
inline std::string EntryLine(const std::filesystem::path& entry, const std::string& key) {
    std::ifstream in(entry);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "(missing)";
}

} // namespace pagebell::test
