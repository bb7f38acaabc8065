/*
 * Checks which texts UnwritableShellLinkText accepts: valid fields pass first, then copies with
 * one field spoilt are refused, and last a spoilt name with valid fields.
 */
#include "platform/ShellLinkTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell {
namespace {

using testing::HasSubstr;

// Each shortcut text in turn gets a text no shortcut file can hold; the refusal names the file
// and which text it was.
TEST(ShellLinkTexts, RefusesControlCharactersAndWhatIsNoUtf8InEveryText) {
    const ShellLinkFields good{"/opt/天気/pagebell", "/opt/天気", 5, 0, "/opt/icon.png", 0, "-s"};
    // Non-ASCII paths pass here, so the refusals below come from the spoilt text alone.
    EXPECT_EQ(UnwritableShellLinkText("Pagebell.lnk", "Pagebell", good), std::nullopt);

    const struct {
        const char* name;
        std::string ShellLinkFields::*field;
        // Byte 93 cannot begin a UTF-8 character, C0 AF spells "/" in two bytes instead of one, ED
        // A0 80 encodes the surrogate U+D800, and E5 A4 lacks its third byte.
        std::string text;
        const char* what;
    } cases[] = {
        {"ControlInPath", &ShellLinkFields::path, "/a\nb", "リンク先"},
        {"Cp932Path", &ShellLinkFields::path, "/\x93\x56", "リンク先"},
        {"TabInArguments", &ShellLinkFields::arguments, "a\tb", "引数"},
        {"DeleteInFolder", &ShellLinkFields::workingDirectory, "/a\x7F", "作業フォルダ"},
        {"OverlongIcon", &ShellLinkFields::iconLocation, "\xC0\xAF", "アイコン"},
        {"SurrogateInIcon", &ShellLinkFields::iconLocation, "\xED\xA0\x80", "アイコン"},
        {"CutShortArguments", &ShellLinkFields::arguments, "\xE5\xA4", "引数"},
    };
    for (const auto& c : cases) {
        // A fresh copy each round keeps one case's bad text out of the next.
        ShellLinkFields fields = good;
        fields.*c.field = c.text;
        const std::optional<ShellLinkResult> refusal =
            UnwritableShellLinkText("/home/u/Pagebell.lnk", "Pagebell", fields);
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->code, ShellLink::kUnwritableText) << c.name;
        EXPECT_THAT(refusal->reason, HasSubstr("「/home/u/Pagebell.lnk」の" + std::string(c.what)))
            << c.name;
    }
    // The z ends the hex escape; a hex digit there would be read as part of it.
    const std::optional<ShellLinkResult> badName =
        UnwritableShellLinkText("a\x01z.lnk", "a\x01z", good);
    ASSERT_TRUE(badName);
    EXPECT_THAT(badName->reason, HasSubstr("の名前に"));
}

} // namespace
} // namespace pagebell
