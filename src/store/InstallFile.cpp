#include "store/InstallFile.h"

#include "store/AsciiText.h"
#include "store/CommaText.h"
#include "store/Cp932.h"
#include "store/DateTime.h"
#include "store/StoreError.h"
#include "store/Url.h"
#include "store/Wording.h"

#include <charconv>
#include <optional>

namespace pagebell {
namespace {

// A whole decimal number with an optional sign that fits in 32 bits.
std::optional<std::int32_t> ReadInt32(std::string_view text) {
    text = Trimmed(text, kSpaceAndControls);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void FillFromFields(TUrl& url, std::vector<std::string>& fields) {
    url.KeyName = std::move(fields[0]);
    url.Url = std::move(fields[1]);
    if (!Trimmed(fields[2], kSpaceAndControls).empty()) {
        url.Kind = ReadInt32(fields[2]).value_or(-1);
    }
    if (url.Kind != -1) {
        if (const std::optional<double> given = StrToDateTime(fields[3])) {
            url.SiteiTime = *given;
        } else {
            url.SiteiTime = 0;
            url.Kind = -1;
        }
    }
    url.DelFlag = ReadInt32(fields[4]).value_or(0);
    url.Setsumei = std::move(fields[5]);
}

// True when the text ends in a CP932 lead byte that has no second byte.
bool EndsInLoneLeadByte(std::string_view text) {
    bool lone = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        lone = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 == text.size();
        if (IsCp932LeadByte(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
    }
    return lone;
}

} // namespace

std::vector<std::string> SplitInstallLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

std::string JoinInstallLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string HarvestedLine(const std::string& keyName, const std::string& url) {
    if (!EndsInLoneLeadByte(url)) {
        return JoinCommaText({keyName, url, "-1", " ", "0", " "});
    }
    // Comma text reads a lead byte and the byte after it as one character, so a lone lead byte
    // at the end would take the comma or quote after it and run into the next field.
    const std::string encoded =
        url.substr(0, url.size() - 1) +
        PercentEncoded(std::string_view(url).substr(url.size() - 1), KeepNoByte);
    return JoinCommaText({keyName, encoded, "-1", " ", "0", " "});
}

// Every line is read before any entry is added, so a faulty file adds nothing.
void TUrlList::LoadSch(const std::vector<std::string>& lines, std::string_view source) {
    std::vector<std::unique_ptr<TUrl>> read;
    read.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> fields = SplitCommaText(lines[i]);
        if (fields.size() < kInstallFieldCount) {
            throw StoreError(
                Fill(translate("InstallFile", "インストールファイル「%1」の %2 行目は項目が %3 "
                                              "個しかありません（%4 個必要です）。"),
                     {source, std::to_string(i + 1), std::to_string(fields.size()),
                      std::to_string(kInstallFieldCount)}));
        }
        auto url = std::make_unique<TUrl>(*clock_);
        FillFromFields(*url, fields);
        read.push_back(std::move(url));
    }
    for (std::unique_ptr<TUrl>& url : read) {
        Append(std::move(url));
    }
}

} // namespace pagebell
