/*
 * Gives a descriptor a single owner that can be moved but not copied; Release hands the number out
 * and leaves the closing to whoever takes it.
 */
#pragma once

#include <utility>

#include <unistd.h>

namespace pagebell {

// A file descriptor that is closed when it goes away; -1 holds none.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // old closes the previous descriptor on return; moving onto itself keeps it.
        UniqueFd old(std::exchange(fd_, other.Release()));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace pagebell
