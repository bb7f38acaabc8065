/*
 * Checks how the Linux folders are derived from environment variables, which ScopedVariable sets
 * for one block and then restores. The cases share the process environment, so one that left a
 * variable changed would disturb those after it.
 */
#include "platform/linux/XdgPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pagebell {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedVariable {
public:
    // A null value unsets the variable. The old text is copied into a string first, because setenv
    // may invalidate what getenv returned.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(XdgPaths, BaseFolderIsTheVariableOnlyWhenItIsAnAbsolutePath) {
    struct Case {
        const char* value;
        const char* folder;
    };
    // A tilde is not expanded, so "~/share" counts as relative and gives "/fallback", as do an
    // empty and an unset variable.
    const Case cases[] = {
        {"/data/home", "/data/home"}, {"relative/share", "/fallback"},
        {"~/share", "/fallback"},     {"", "/fallback"},
        {nullptr, "/fallback"},
    };
    for (const Case& c : cases) {
        const ScopedVariable variable("XDG_DATA_HOME", c.value);
        EXPECT_EQ(XdgBaseFolder("XDG_DATA_HOME", "/fallback"), c.folder)
            << (c.value ? c.value : "(unset)");
    }
}

TEST(XdgPaths, HomeFolderIsHomeAndNeverEmpty) {
    {
        const ScopedVariable home("HOME", "/home/someone");
        EXPECT_EQ(HomeFolder(), "/home/someone");
        EXPECT_EQ(XdgPaths().FavoritesFolder(), "/home/someone/Favorites");
    }
    for (const char* unusable : {"", static_cast<const char*>(nullptr)}) {
        const ScopedVariable home("HOME", unusable);
        EXPECT_FALSE(HomeFolder().empty());
    }
}

} // namespace
} // namespace pagebell
