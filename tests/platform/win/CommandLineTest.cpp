/*
 * Checks that quoting an argument and parsing the line again gives the same text, both through
 * Windows' own parser and through SingleArgument.
 */
#include "platform/win/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

namespace pagebell::test {
namespace {

// Lines begin with a program name, because CommandLineToArgvW reads the first word by simpler
// rules, without backslash escapes. The words are copied before their block is freed.
std::vector<std::wstring> ParsedArguments(const std::wstring& line) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> arguments(words, words + count);
    LocalFree(words);
    return arguments;
}

const std::wstring kArguments[] = {
    L"",
    L"plain",
    L"two words",
    L"tab\there",
    LR"(say "hi")",
    LR"(C:\folder\)",
    LR"(C:\folder with space\)",
    LR"(a\"b)",
    LR"(a\\"b\\)",
    LR"(\\server\share)",
    LR"("")",
    L"https://example.com/?a=1&b=%PATH%^x|y<z>",
    L"\u5929\u6c17 \u4e88\u5831",
};

TEST(QuotedArgument, ReadsBackAsExactlyThatOneArgument) {
    for (const std::wstring& argument : kArguments) {
        const std::wstring quoted = QuotedArgument(argument);
        EXPECT_EQ(ParsedArguments(L"program " + quoted),
                  (std::vector<std::wstring>{L"program", argument}))
            << quoted;
        EXPECT_EQ(SingleArgument(quoted), argument) << quoted;
    }
}

// None gives nullopt, which differs from a quoted empty argument: that one reads back as an empty
// string.
TEST(SingleArgument, IsEmptyForNoneOrSeveral) {
    for (const wchar_t* arguments : {L"", L"  ", L"a b", LR"("a" "b")"}) {
        EXPECT_EQ(SingleArgument(arguments), std::nullopt) << arguments;
    }
    EXPECT_EQ(SingleArgument(L" unquoted "), L"unquoted");
}

} // namespace
} // namespace pagebell::test
