#include "platform/win/WinAssociations.h"

#include "platform/win/WideText.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace pagebell::test {
namespace {

std::wstring Lowered(std::wstring text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return text;
}

// Which browser is the default depends on the machine: what is checked is that the answer is a
// program that can be started.
TEST(WinAssociations, NameAnExistingProgramInQuotes) {
    const std::string quoted = QuotedDefaultBrowser();
    ASSERT_GE(quoted.size(), 2u);
    EXPECT_EQ(quoted.front(), '"');
    EXPECT_EQ(quoted.back(), '"');
    const std::filesystem::path program(WideFromUtf8(quoted.substr(1, quoted.size() - 2)));
    EXPECT_TRUE(program.is_absolute()) << quoted;
    EXPECT_EQ(Lowered(program.extension().wstring()), L".exe") << quoted;
    EXPECT_TRUE(std::filesystem::is_regular_file(program)) << quoted;
    EXPECT_EQ(WinAssociations().FindWebBrowser(), program);
}

} // namespace
} // namespace pagebell::test
