#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace pagebell::test {

// A fresh folder under the system's temporary folder, open to its user alone, removed with
// everything in it.
class TempFolder {
public:
    TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}
    explicit TempFolder(const std::filesystem::path& under) {
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (;;) {
            path_ = under / ("pagebell-" + std::to_string(random() % 1000000000000ULL));
            // False when the name is taken: another try with another name.
            if (std::filesystem::create_directory(path_)) {
                break;
            }
        }
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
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
        const std::filesystem::path shared = "/dev/shm";
        std::error_code error;
        const std::filesystem::path probe = shared / "pagebell-probe";
        std::filesystem::create_directory(probe, error);
        const bool writable = !error && std::filesystem::remove(probe, error);
        return writable ? shared : std::filesystem::temp_directory_path();
    }

private:
    std::filesystem::path path_;
};

} // namespace pagebell::test
