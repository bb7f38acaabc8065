// Writes a url.dat of sample entries, or tells what one holds, so that a file written on one
// system can be read on another: "url_dat_sample write URL_DAT" and "url_dat_sample read
// URL_DAT REPORT" (the report is a file of its own: a console may change line ends).

#include "store/Clock.h"
#include "store/Cp932.h"
#include "store/PathText.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace pagebell {
namespace {

// 2027/01/04 09:30, the moment the sample is made at and read at.
constexpr double kNow = 46391.395833333336;

// Key names in UTF-8, each stored in CP932: kana and kanji, the NEC and IBM rows, half-width
// katakana, a trail byte that is a backslash (表), the wave dash and its kin, and the
// characters Windows keeps in single bytes.
constexpr const char* kTextKeys[] = {
    "天気予報",
    "①Ⅹⅰ㈱㍻≒∵纊褜髙",
    "ｶﾀｶﾅ ﾃﾞｽ",
    "表示,ソフト",
    "〜−—¢£¬‖¥‾",
    "～－―￠￡￢∥＼～",
    "\xC2\x80\xEF\xA3\xB0\xEF\xA3\xB1\xEF\xA3\xB2\xEF\xA3\xB3", // U+0080, U+F8F0..U+F8F3
    "",
};

// Key names as stored bytes: the single bytes outside ASCII, a user-defined character, and
// a pair that CP932 leaves undefined.
constexpr std::string_view kByteKeys[] = {
    {"\x80\xA0\xFD\xFE\xFF", 5},
    {"\xF0\x40\xF9\xFC", 4},
    {"a\x85\x40z", 4},
};

void Fill(TUrlList& list) {
    int n = 0;
    const auto add = [&](const std::string& key) {
        TUrl* url = list.AddKey(key);
        url->Url = "https://example.jp/" + std::to_string(n) + "?q=%E5%A4%A9&x=" + key;
        url->Kind = n % 3;
        url->SiteiTime = kNow + n;
        url->IntervalType = n % 3;
        url->Interval = n + 1;
        url->MaiType = n % 3;
        url->MaiDay = n % 28 + 1;
        url->MaiHour = n % 24;
        url->MaiMin = (n * 7) % 60;
        url->SetActive(n % 2);
        url->SetNextTime(kNow + n * 0.25);
        ++n;
    };
    for (const char* text : kTextKeys) {
        const Cp932Result key = Utf8ToCp932(text);
        if (!key.bytes) {
            throw StoreError(std::string("CP932 cannot hold the key name ") + text);
        }
        add(*key.bytes + "#" + std::to_string(n));
    }
    for (const std::string_view bytes : kByteKeys) {
        add(std::string(bytes) + "#" + std::to_string(n));
    }
}

std::string Hex(std::string_view bytes) {
    std::string text;
    char buffer[4];
    for (const unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", c);
        text += buffer;
    }
    return text;
}

// One line an entry: the key as the user sees it and as stored, then every field.
void Tell(const TUrlList& list, std::FILE* out) {
    std::fprintf(out, "version %d, %d entries\n", list.FileVersion, list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const TUrl& url = *list.UrlAt(i);
        std::fprintf(out,
                     "%s [%s] url=%s kind=%d given=%.9f type=%d interval=%d every=%d "
                     "day=%d %02d:%02d next=%.9f active=%d\n",
                     Cp932ToUtf8(url.KeyName).c_str(), Hex(url.KeyName).c_str(),
                     Cp932ToUtf8(url.Url).c_str(), url.Kind, url.SiteiTime, url.IntervalType,
                     url.Interval, url.MaiType, url.MaiDay, url.MaiHour, url.MaiMin,
                     url.GetNextTime(), url.Active());
    }
}

} // namespace
} // namespace pagebell

int main(int argc, char** argv) {
    using namespace pagebell;
    const bool write = argc == 3 && std::strcmp(argv[1], "write") == 0;
    const bool read = argc == 4 && std::strcmp(argv[1], "read") == 0;
    if (!write && !read) {
        std::fprintf(stderr, "usage: url_dat_sample write URL_DAT | read URL_DAT REPORT\n");
        return 2;
    }
    const FakeClock clock(kNow);
    TUrlList list(clock);
    try {
        if (write) {
            Fill(list);
            list.SaveUrlFile(PathFromUtf8(argv[2]));
        } else {
            list.LoadUrlFile(PathFromUtf8(argv[2]));
            std::FILE* report = std::fopen(argv[3], "wb");
            if (!report) {
                std::perror(argv[3]);
                return 1;
            }
            Tell(list, report);
            if (std::fclose(report) != 0) {
                std::perror(argv[3]);
                return 1;
            }
        }
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
