/*
 * Builds a sample url.dat in memory: a version and a count, then one TUrl after another, filled
 * with random but repeatable values and written by its own SaveToStream. A single generator seeded
 * from the count drives all choices, so the sequence of draws shapes the result: adding, removing
 * or moving one changes the values drawn after it.
 */
#include "SampleUrlList.h"

#include "store/ByteStream.h"
#include "store/Clock.h"
#include "store/Cp932.h"
#include "store/Url.h"

#include <array>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace pagebell {
namespace {

constexpr std::array<std::string_view, 8> kAsciiNames = {"news",  "weather", "blog",   "shop",
                                                         "forum", "podcast", "comics", "recipes"};
// Each Japanese text here and in kJapaneseRegions must exist in CP932, or constructing a
// SampleMaker throws.
constexpr std::array<std::string_view, 8> kJapaneseNames = {
    "天気予報", "ニュース", "朝刊", "株価", "番組表", "日記", "ブログ", "求人情報"};
constexpr std::array<std::string_view, 4> kAsciiRegions = {"tokyo", "osaka", "jp", "daily"};
constexpr std::array<std::string_view, 4> kJapaneseRegions = {"東京", "大阪", "全国", "毎日"};
constexpr std::array<std::string_view, 8> kHosts = {
    "www.example.co.jp",   "news.example.com", "blog.example.net",  "shop.example.jp",
    "weather.example.org", "example.ne.jp",    "forum.example.com", "www.example-tv.jp"};
constexpr std::array<std::string_view, 6> kPaths = {"/articles/", "/daily/", "/category/top/",
                                                    "/item/",     "/entry/", "/program/list/"};

// The inputs are constants of this file, so a failed conversion is a programming error, hence
// logic_error.
std::string ToCp932(std::string_view utf8) {
    auto converted = Utf8ToCp932(utf8);
    if (!converted.bytes) {
        throw std::logic_error("sample text outside CP932");
    }
    return *converted.bytes;
}

class SampleMaker {
public:
    // Converts the Japanese texts once, so that KeyName can join ready CP932 bytes for each entry.
    explicit SampleMaker(std::uint32_t seed) : random_(seed) {
        for (std::string_view name : kJapaneseNames) {
            japanese_.push_back(ToCp932(name));
        }
        for (std::string_view region : kJapaneseRegions) {
            japaneseRegions_.push_back(ToCp932(region));
        }
    }

    void Fill(TUrl& entry, int index) {
        entry.KeyName = KeyName(index);
        entry.Url = Address(index);
        // Gives -1 to 2. An entry of kind -1 is never active and gets the unused value in each
        // schedule field below.
        entry.Kind = static_cast<std::int32_t>(Pick(4)) - 1;
        // About three in four entries with a kind are active; for kind -1 the && stops before the
        // second draw.
        entry.SetActive(entry.Kind >= 0 && Pick(4) != 0 ? 1 : 0);
        // Times count days, with minutes as fractions: draws of 12 and 720 give 45000 + 12 + 0.5 =
        // 45012.5.
        entry.SetNextTime(entry.Active() != 0 ? 45000.0 + Pick(700) + Pick(1440) / 1440.0 : 0.0);
        entry.SiteiTime = entry.Kind == 0 ? 45000.0 + Pick(700) + Pick(24) / 24.0 : 0.0;
        entry.DelFlag = entry.Kind == 0 ? static_cast<std::int32_t>(Pick(2)) : 0;
        entry.IntervalType = entry.Kind == 1 ? static_cast<std::int32_t>(Pick(3)) : -1;
        entry.Interval = entry.Kind == 1 ? static_cast<std::int32_t>(1 + Pick(90)) : 0;
        entry.MaiType = entry.Kind == 2 ? static_cast<std::int32_t>(Pick(3)) : -1;
        entry.MaiDay = entry.Kind == 2 ? static_cast<std::int32_t>(1 + Pick(31)) : 0;
        entry.MaiHour = entry.Kind == 2 ? static_cast<std::int32_t>(Pick(24)) : 0;
        entry.MaiMin = entry.Kind == 2 ? static_cast<std::int32_t>(Pick(60)) : 0;
    }

private:
    // `below` must not be zero. A plain remainder is used because the standard leaves the
    // algorithms of its distributions to each library.
    std::uint32_t Pick(std::size_t below) { return static_cast<std::uint32_t>(random_() % below); }

    // "blog-00042", "weather-osaka-00042", "天気予報 00042" or "天気予報 大阪 00042":
    // unique, 10 to 20 bytes.
    std::string KeyName(int index) {
        // Pads to five digits: 42 becomes 100042, then 00042. Indexes up to 99999 keep their own
        // number; 100000 would give 00000 again.
        const std::string number = std::to_string(100000 + index).substr(1);
        const bool japanese = Pick(3) == 0;
        std::string key = japanese ? japanese_[Pick(japanese_.size())]
                                   : std::string(kAsciiNames[Pick(kAsciiNames.size())]);
        const std::string separator = japanese ? " " : "-";
        if (Pick(2) == 0) {
            key += separator;
            key += japanese ? japaneseRegions_[Pick(japaneseRegions_.size())]
                            : std::string(kAsciiRegions[Pick(kAsciiRegions.size())]);
        }
        return key + separator + number;
    }

    // "https://news.example.com/articles/2024/0412?id=00042": 40 to 60 bytes.
    std::string Address(int index) {
        std::string address = "https://";
        address += kHosts[Pick(kHosts.size())];
        address += kPaths[Pick(kPaths.size())];
        // Years run from 2015 to 2024 and the second number from 1000 to 2230.
        address += std::to_string(2015 + Pick(10)) + "/" + std::to_string(1000 + Pick(1231));
        // The index is not padded here: 42 gives ?id=42.
        address += "?id=" + std::to_string(index);
        return address;
    }

    std::mt19937 random_;
    std::vector<std::string> japanese_;
    std::vector<std::string> japaneseRegions_;
};

} // namespace

std::string MakeSampleUrlFile(int count) {
    FakeClock clock(45000.5);
    // With the count in the seed, a longer file is a different sample, not a shorter one with
    // entries added.
    SampleMaker maker(20240412u + static_cast<std::uint32_t>(count));
    ByteWriter out;
    out.WriteInt32(TUrlList::kDefaultFileVersion);
    out.WriteInt32(count);
    for (int i = 0; i < count; ++i) {
        // A fresh entry each turn, so no field carries over from the one before.
        TUrl entry(clock);
        maker.Fill(entry, i);
        entry.SaveToStream(out);
    }
    return out.Bytes();
}

} // namespace pagebell
