#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include <windows.h>

namespace pagebell {

// A folder of its own in the temporary folder for one test, removed with what it holds.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name = L"data") {
        static std::atomic<int> made{0};
        path_ = std::filesystem::temp_directory_path() /
                (L"pagebell-test-" + std::to_wstring(::GetCurrentProcessId()) + L'-' +
                 std::to_wstring(made++)) /
                name;
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_.parent_path(), ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace pagebell
