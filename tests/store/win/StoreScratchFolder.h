#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include <windows.h>

namespace pagebell {

// A folder of its own in the temporary folder for one test, removed with what it holds, read-only
// files included.
class StoreScratchFolder {
public:
    StoreScratchFolder() {
        static std::atomic<int> made{0};
        path_ = std::filesystem::temp_directory_path() /
                (L"pagebell-store-" + std::to_wstring(GetCurrentProcessId()) + L'-' +
                 std::to_wstring(made++));
        std::filesystem::create_directories(path_);
    }
    ~StoreScratchFolder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    StoreScratchFolder(const StoreScratchFolder&) = delete;
    StoreScratchFolder& operator=(const StoreScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace pagebell
