#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace pagebell::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
    explicit TempFolder(const std::filesystem::path& under) {
        std::string pattern = (under / "pagebell-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

    // A folder in memory where the system has one, for tests that save thousands of times:
    // there a flush to the disk costs nothing.
    static std::filesystem::path InMemoryOrTemporary() {
        std::error_code error;
        const std::filesystem::path shared = "/dev/shm";
        return std::filesystem::is_directory(shared, error) && ::access(shared.c_str(), W_OK) == 0
                   ? shared
                   : std::filesystem::temp_directory_path();
    }

private:
    std::filesystem::path path_;
};

} // namespace pagebell::test
