#include "platform/ShellLinkTexts.h"

#include "store/Cp932.h"

#include <algorithm>
#include <string_view>

namespace pagebell {
namespace {

bool Writable(std::string_view text) {
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    return IsUtf8Text(text) && std::none_of(text.begin(), text.end(), control);
}

} // namespace

std::optional<ShellLinkResult> UnwritableShellLinkText(const std::string& fileShown,
                                                       const std::string& name,
                                                       const ShellLinkFields& fields) {
    const struct {
        const char* what;
        const std::string& text;
    } texts[] = {{"名前", name},
                 {"リンク先", fields.path},
                 {"作業フォルダ", fields.workingDirectory},
                 {"アイコン", fields.iconLocation},
                 {"引数", fields.arguments}};
    for (const auto& [what, text] : texts) {
        if (!Writable(text)) {
            return ShellLinkResult{
                ShellLink::kUnwritableText,
                "ショートカット「" + fileShown + "」の" + what +
                    "に、書けない文字（UTF-8 でない文字か制御文字）があります。"};
        }
    }
    return std::nullopt;
}

} // namespace pagebell
