/*
 * Checks a shortcut's name and fields before they are written, and turns the first one that breaks
 * the rules into a refusal with a translated sentence. The texts are tried in table order, so with
 * several bad ones only the earliest is named.
 */
#include "platform/ShellLinkTexts.h"

#include "store/Cp932.h"
#include "store/Wording.h"

#include <algorithm>
#include <string_view>

namespace pagebell {
namespace {

bool Writable(std::string_view text) {
    // The cast matters where char is signed: the UTF-8 byte 0xE3 would be -29 there and pass for a
    // control character. Tabs and line breaks are refused too.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return IsUtf8Text(text) && std::none_of(text.begin(), text.end(), control);
}

} // namespace

std::optional<ShellLinkResult> UnwritableShellLinkText(const std::string& fileShown,
                                                       const std::string& name,
                                                       const ShellLinkFields& fields) {
    // Each text's name is put into words only for the refusal.
    const struct {
        std::string (*what)();
        // A reference, so nothing is copied; the table must not outlive the arguments.
        const std::string& text;
    } texts[] = {
        {[] { return translate("ShellLinkTexts", "名前"); }, name},
        {[] { return translate("ShellLinkTexts", "リンク先"); }, fields.path},
        {[] { return translate("ShellLinkTexts", "作業フォルダ"); }, fields.workingDirectory},
        {[] { return translate("ShellLinkTexts", "アイコン"); }, fields.iconLocation},
        {[] { return translate("ShellLinkTexts", "引数"); }, fields.arguments}};
    for (const auto& [what, text] : texts) {
        if (!Writable(text)) {
            return ShellLinkResult{
                ShellLink::kUnwritableText,
                Fill(translate("ShellLinkTexts", "ショートカット「%1」の%2に、書けない文字（UTF-8 "
                                                 "でない文字か制御文字）があります。"),
                     {fileShown, what()})};
        }
    }
    return std::nullopt;
}

} // namespace pagebell
