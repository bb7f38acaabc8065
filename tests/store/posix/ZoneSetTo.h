/*
 * Swaps the TZ environment variable for a scope, calling tzset after each change so that the C
 * library rereads it.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace pagebell::test {

// The process's time zone set to `zone` while it lives.
class ZoneSetTo {
public:
    explicit ZoneSetTo(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            // Copied before setenv, which may invalidate the pointer from getenv.
            saved_ = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneSetTo() {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ZoneSetTo(const ZoneSetTo&) = delete;
    ZoneSetTo& operator=(const ZoneSetTo&) = delete;

private:
    // Empty if TZ was unset, so that the destructor unsets it again.
    std::optional<std::string> saved_;
};

} // namespace pagebell::test
