#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace pagebell::test {

// An empty folder of its own under the temporary folder, removed with its contents.
class ShellTestFolder {
public:
    explicit ShellTestFolder(const std::wstring& name) {
        static int made = 0;
        path_ = std::filesystem::temp_directory_path() /
                (L"pagebell-shell-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(made++)) /
                name;
        // What a test run that ended early left under the same name is none of this test's.
        std::error_code ignored;
        std::filesystem::remove_all(path_.parent_path(), ignored);
        std::filesystem::create_directories(path_);
    }
    ~ShellTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_.parent_path(), ignored);
    }
    ShellTestFolder(const ShellTestFolder&) = delete;
    ShellTestFolder& operator=(const ShellTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace pagebell::test
