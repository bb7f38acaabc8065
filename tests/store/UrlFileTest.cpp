/*
 * Pins down the binary format of url.dat and how TUrlList behaves when the file is damaged. A file
 * is a version and a count of four bytes each, then one record after another; a text in it is a
 * length that counts the closing zero byte, the bytes and that zero. Tests build a list, save it
 * to memory or disk, change or cut the bytes where needed, and load them into a fresh list, since
 * loading appends. A failed load throws StoreError but leaves the records read before the damage
 * in the list, so many tests check both the message and the count.
 */
#include "store/ByteStream.h"
#include "store/Cp932.h"
#include "store/StoreError.h"
#include "store/Url.h"
#include "store/UrlFileFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace pagebell {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace test;
using testing::HasSubstr;

TEST_F(UrlFileTest, EmptyListIsEightBytes) {
    TUrlList list(clock);
    const fs::path path = folder / "url.dat";
    list.SaveUrlFile(path);
    EXPECT_EQ(Hex(Slurp(path)), "32 00 00 00 00 00 00 00");
    TUrlList loaded(clock);
    // Set to a value other than the file's, so that the 50 (0x32) below can only have come from
    // loading.
    loaded.FileVersion = 1;
    loaded.LoadUrlFile(path);
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_EQ(loaded.FileVersion, 50);
}

TEST_F(UrlFileTest, RecordLayoutByteForByte) {
    TUrlList list(clock);
    TUrl* abc = list.AddKey("abc");
    abc->SetActive(1);
    abc->SetNextTime(2.5);
    abc->Kind = 2;
    abc->SiteiTime = -1.25;
    abc->DelFlag = 1;
    abc->IntervalType = 1;
    abc->Interval = 3;
    abc->MaiType = 0;
    abc->MaiDay = 31;
    abc->MaiHour = 9;
    abc->MaiMin = 59;
    // Numbers are little-endian, doubles included: 2.5 is 0x4004000000000000, so its bytes end in
    // 04 40. Hex puts one space between bytes and none at the end, which is why each piece but the
    // last ends in a space. Changing the order or width of a field here would make existing files
    // unreadable.
    EXPECT_EQ(Hex(Save(list)),
              "32 00 00 00 01 00 00 00 "             // version, count
              "04 00 00 00 61 62 63 00 "             // "abc"
              "01 00 00 00 00 "                      // empty URL: length 1 and the zero byte
              "01 00 00 00 "                         // Active
              "00 00 00 00 00 00 04 40 "             // NextTime 2.5
              "02 00 00 00 "                         // Kind
              "00 00 00 00 00 00 f4 bf "             // SiteiTime -1.25
              "01 00 00 00 01 00 00 00 03 00 00 00 " // DelFlag, IntervalType, Interval
              "00 00 00 00 1f 00 00 00 09 00 00 00 3b 00 00 00"); // MaiType, Day, Hour, Min
}

// A weekly rule keeps the record as it is: its type is 3 in the MaiType field and its weekdays
// a bit mask in the MaiDay field; a mask no rule can use is kept as stored.
TEST_F(UrlFileTest, WeeklyRuleRoundTripsInTheRecordLayout) {
    struct Rule {
        std::int32_t type, day;
        const char* bytes; // MaiType and MaiDay as stored
    };
    // Bit 0 of the mask is Sunday: 0x49 is 1 + 8 + 64, bits 0, 3 and 6. The mask -1 has bits
    // beyond the seven weekdays and must still come back unchanged. The first rule is the monthly
    // one the others are compared with.
    const Rule rules[] = {
        {0, 31, "00 00 00 00 1f 00 00 00"},
        {3, 0x49, "03 00 00 00 49 00 00 00"}, // Sunday, Wednesday, Saturday
        {3, 0x7f, "03 00 00 00 7f 00 00 00"},
        {3, -1, "03 00 00 00 ff ff ff ff"},
    };
    TUrlList list(clock);
    char key = 'a';
    for (const Rule& rule : rules) {
        // Keys of one letter and the same URL keep all the records equally long, which the cutting
        // by recordSize below depends on.
        TUrl* entry = list.AddKey(std::string(1, key++));
        entry->Url = "http://example.com/";
        entry->SetActive(1);
        entry->SetNextTime(46393.375);
        entry->Kind = 2;
        entry->MaiType = rule.type;
        entry->MaiDay = rule.day;
        entry->MaiHour = 9;
        entry->MaiMin = 0;
    }
    const std::string bytes = Save(list);
    // Past the 8 header bytes lie four records of 82: 6 for the key, 24 for the URL and 52 for the
    // numeric fields. The check on the next line catches a remainder that the division would hide.
    const std::size_t recordSize = (bytes.size() - 8) / std::size(rules);
    ASSERT_EQ(bytes.size(), 8 + recordSize * std::size(rules));
    const auto record = [&](std::size_t i) { return bytes.substr(8 + i * recordSize, recordSize); };
    // Past the key ("a": length 2, the letter, the zero byte) and before the last four fields
    // every record is the monthly one's; the last four are MaiType, MaiDay, MaiHour, MaiMin.
    const std::size_t keySize = 6;
    const std::size_t tailSize = 16;
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        SCOPED_TRACE(rules[i].day);
        // Compares the 60 bytes between key and tail with those of the monthly record, so a weekly
        // rule cannot have changed the width or content of another field.
        EXPECT_EQ(Hex(record(i).substr(keySize, recordSize - keySize - tailSize)),
                  Hex(record(0).substr(keySize, recordSize - keySize - tailSize)));
        EXPECT_EQ(Hex(record(i).substr(recordSize - tailSize)),
                  std::string(rules[i].bytes) + " 09 00 00 00 00 00 00 00");
    }

    const fs::path path = folder / "url.dat";
    list.SaveUrlFile(path);
    TUrlList loaded(clock);
    loaded.LoadUrlFile(path);
    ASSERT_EQ(loaded.Count(), static_cast<int>(std::size(rules)));
    for (int i = 0; i < loaded.Count(); ++i) {
        const TUrl& read = *loaded.UrlAt(i);
        const Rule& rule = rules[static_cast<std::size_t>(i)];
        EXPECT_EQ(read.Kind, 2);
        EXPECT_EQ(read.MaiType, rule.type);
        EXPECT_EQ(read.MaiDay, rule.day);
        EXPECT_EQ(read.MaiHour, 9);
        EXPECT_EQ(read.MaiMin, 0);
        EXPECT_EQ(read.GetNextTime(), 46393.375); // as stored: nothing is recomputed
        EXPECT_EQ(read.Active(), 1);
    }
    EXPECT_EQ(Slurp(path), bytes);
}

TEST_F(UrlFileTest, FieldsRoundTripAndStayAsStored) {
    TUrlList list(clock);
    // The second byte of "表" here and of "ソ" in the URL is 0x5C, the backslash, so code that took
    // bytes for characters would show up. Comparing through Hex below keeps a failure readable.
    const std::string key = Utf8ToCp932("表示①テスト").bytes.value();
    const std::string url = Utf8ToCp932("http://例え.jp/ソ").bytes.value();
    TUrl* entry = list.AddKey(key);
    entry->Url = url;
    entry->SetActive(1);
    entry->SetNextTime(100.0); // long past: stays as stored, nothing is recomputed
    entry->Kind = 1;
    entry->IntervalType = 2;
    entry->Interval = 15;
    entry->Setsumei = "not stored";
    list.AddKey("empty url");
    list.FileVersion = 7;
    const fs::path path = folder / "url.dat";
    list.SaveUrlFile(path);

    TUrlList loaded(clock);
    loaded.LoadUrlFile(path);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.FileVersion, 7);
    const TUrl* read = loaded.UrlAt(0);
    EXPECT_EQ(Hex(loaded.KeyAt(0)), Hex(key));
    EXPECT_EQ(Hex(read->Url), Hex(url));
    EXPECT_EQ(read->Active(), 1);
    EXPECT_EQ(read->GetNextTime(), 100.0);
    EXPECT_EQ(read->Interval, 15);
    EXPECT_EQ(read->Setsumei, "");
    EXPECT_EQ(loaded.UrlAt(1)->Url, "");
    EXPECT_EQ(Slurp(path).substr(8, 4), std::string("\x0d\x00\x00\x00", 4)); // 12 bytes + 1

    // The version read from the file is written back, not replaced by the 50 of a new list.
    loaded.SaveUrlFile(path);
    EXPECT_EQ(Slurp(path).substr(0, 4), std::string("\x07\x00\x00\x00", 4));
}

// Loading neither clears the list nor merges entries of the same name. A caller that wants only
// the file's content has to start from an empty list.
TEST_F(UrlFileTest, LoadingTwiceAppendsEverythingAgain) {
    TUrlList list(clock);
    list.AddKey("one");
    list.AddKey("two");
    const fs::path path = folder / "url.dat";
    list.SaveUrlFile(path);
    TUrlList loaded(clock);
    loaded.LoadUrlFile(path);
    loaded.LoadUrlFile(path);
    ASSERT_EQ(loaded.Count(), 4);
    EXPECT_EQ(loaded.KeyAt(0), "one");
    EXPECT_EQ(loaded.KeyAt(1), "two");
    EXPECT_EQ(loaded.KeyAt(2), "one");
    EXPECT_EQ(loaded.KeyAt(3), "two");
}

TEST_F(UrlFileTest, InstallFileExtensionIsChosenByName) {
    // The same valid bytes go under every name, so the name alone makes the difference: the
    // extension .sch in any letter case leads to a refusal of this binary content, while a longer,
    // shorter or absent extension loads it. The s suffix keeps the zero bytes, at which a plain
    // literal would end.
    const std::string binary = "\x32\0\0\0\0\0\0\0"s;
    for (const char* name : {"list.sch", "LIST.SCH", "list.ScH", "お気に入り.sch"}) {
        Spit(folder / name, binary);
        TUrlList list(clock);
        EXPECT_THROW(list.LoadUrlFile(folder / name), StoreError) << name;
    }
    for (const char* name : {"url.dat", "list.schx", "noext", "list.sc"}) {
        Spit(folder / name, binary);
        TUrlList list(clock);
        EXPECT_NO_THROW(list.LoadUrlFile(folder / name)) << name;
    }
}

// A well-formed file of three records, and the offsets where each record ends.
struct Sample {
    std::string bytes;
    std::vector<std::size_t> recordEnds;
};

// Each record is also written on its own to learn its size, which must happen after its texts are
// set because they determine it. "first" takes 10 bytes for the key, 29 for the URL and 52 for the
// numbers, 91 in all, so the ends are 99, 204 and 295.
Sample ThreeRecords(const Clock& clock) {
    TUrlList list(clock);
    Sample sample;
    for (const char* key : {"first", "second entry", "third"}) {
        TUrl* url = list.AddKey(key);
        url->Url = std::string("http://example.com/") + key;
        url->Kind = 0;
        url->SiteiTime = 40000.25;
        ByteWriter record;
        url->SaveToStream(record);
        sample.recordEnds.push_back((sample.recordEnds.empty() ? 8 : sample.recordEnds.back()) +
                                    record.Bytes().size());
    }
    ByteWriter out;
    list.SaveUrls(out);
    sample.bytes = out.Bytes();
    return sample;
}

TEST_F(UrlFileTest, FileCutShortAnywhereKeepsTheWholeRecordsBeforeTheCut) {
    const Sample sample = ThreeRecords(clock);
    // Holds only if the list writes its records back to back with nothing after them, as the
    // offsets assume.
    ASSERT_EQ(sample.recordEnds.back(), sample.bytes.size());
    for (std::size_t length = 0; length < sample.bytes.size(); ++length) {
        const fs::path path = folder / "url.dat";
        Spit(path, sample.bytes.substr(0, length));
        TUrlList list(clock);
        try {
            list.LoadUrlFile(path);
            // Even a cut exactly at the end of a record must fail, because the count in the header
            // still promises three.
            ADD_FAILURE() << "a file cut at " << length << " bytes loaded";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr(Utf8FromPath(path)));
        }
        // Counts the ends at or before the cut. With ends at 99, 204 and 295, a cut at 98 gives 0,
        // at 99 gives 1 and at 294 gives 2.
        const auto whole = static_cast<int>(
            std::upper_bound(sample.recordEnds.begin(), sample.recordEnds.end(), length) -
            sample.recordEnds.begin());
        ASSERT_EQ(list.Count(), whole) << "cut at " << length;
        for (int i = 0; i < whole; ++i) {
            EXPECT_EQ(list.UrlAt(i)->KeyName, list.KeyAt(i));
            EXPECT_EQ(list.UrlAt(i)->Url, "http://example.com/" + list.KeyAt(i));
            EXPECT_EQ(list.UrlAt(i)->SiteiTime, 40000.25);
        }
    }
}

TEST_F(UrlFileTest, DamagedFieldsAreReportedWithTheirPlace) {
    const Sample sample = ThreeRecords(clock);
    const std::size_t second = sample.recordEnds[0];
    // Overwrites bytes in place and keeps the file's length, so that the offsets in recordEnds
    // stay valid for the damaged copy.
    const auto patched = [&](std::size_t at, std::string_view bytes) {
        std::string copy = sample.bytes;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    struct Damage {
        const char* what;
        std::string bytes;
        const char* message;
        int entriesKept;
    };
    // Damage at the second record's start, offset 99, hits its key length and leaves one entry.
    // Zero is refused there because even an empty text has length 1. Offset 12 + 5 is the zero
    // byte after "first": 8 of header, 4 of length, 5 letters. Replacing the low byte of the count
    // turns 3 into 4, so all three records load before the bytes run out. A negative count fails
    // before any record is read.
    const Damage damages[] = {
        {"negative key length", patched(second, "\xfb\xff\xff\xff"), "文字列の長さ -5", 1},
        {"zero key length", patched(second, std::string(4, '\0')), "文字列の長さ 0", 1},
        {"huge key length", patched(second, "\xff\xff\xff\x7f"), "文字列の長さ 2147483647", 1},
        {"text without its zero byte", patched(12 + 5, "x"), "0 のバイトがありません", 0},
        {"count larger than the records", patched(4, "\x04"), "途中でファイルが終わっています", 3},
        {"negative count", patched(4, "\xff\xff\xff\xff"), "件数 -1", 0},
    };
    for (const Damage& damage : damages) {
        const fs::path path = folder / "url.dat";
        Spit(path, damage.bytes);
        TUrlList list(clock);
        try {
            list.LoadUrlFile(path);
            ADD_FAILURE() << damage.what << ": loaded";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr(Utf8FromPath(path))) << damage.what;
            EXPECT_THAT(error.what(), HasSubstr(damage.message)) << damage.what;
        }
        EXPECT_EQ(list.Count(), damage.entriesKept) << damage.what;
    }
}

// A count read from a damaged file sizes nothing: 2^31 - 1 entries claimed in a file of 70
// bytes, which hold the header and one record, load that record and then fail where the bytes
// end, from the disk as from memory. Memory sized by the count (hundreds of gigabytes) would
// throw std::bad_alloc instead, or stop the test under the sanitizers.
TEST_F(UrlFileTest, CountFarBeyondTheBytesLoadsOnlyWhatTheyHold) {
    TUrlList one(clock);
    one.AddKey("")->SetActive(1);
    std::string bytes = Save(one);
    // 8 bytes of header, 5 each for the empty key and the empty URL, and 52 for the numbers. The
    // exact size shows that the record is as small as one can be.
    ASSERT_EQ(bytes.size(), 70u);
    bytes.replace(4, 4, "\xff\xff\xff\x7f");
    const fs::path path = folder / "url.dat";
    Spit(path, bytes);

    const struct {
        const char* from;
        std::function<void(TUrlList&)> load;
    } ways[] = {
        {"the disk", [&](TUrlList& list) { list.LoadUrlFile(path); }},
        {"memory",
         [&](TUrlList& list) {
             // The path serves only to name the source in error messages; the bytes come from
             // memory.
             ByteReader in(bytes, Utf8FromPath(path));
             list.LoadUrls(in);
         }},
    };
    for (const auto& way : ways) {
        TUrlList list(clock);
        try {
            way.load(list);
            ADD_FAILURE() << "from " << way.from << ": loaded";
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("途中でファイルが終わっています")) << way.from;
        }
        ASSERT_EQ(list.Count(), 1) << "from " << way.from;
        EXPECT_EQ(list.UrlAt(0)->Active(), 1) << "from " << way.from;
    }
}

// url.dat is read from the disk a piece at a time: records and texts that straddle the pieces,
// and a text longer than a piece, must read as they do from memory, and a damaged file must be
// reported at the same byte.
TEST_F(UrlFileTest, LargeFileReadsFromDiskAsFromMemory) {
    TUrlList written(clock);
    for (int i = 0; i < 3000; ++i) {
        TUrl* url = written.AddKey("key " + std::to_string(i));
        // URL lengths cycle through 19 to 115 bytes, so the records do not line up with pieces of
        // a fixed size and the breaks fall within different fields.
        url->Url = "http://example.com/" + std::string(static_cast<std::size_t>(i % 97), 'a');
        url->SetActive(i % 2);
        url->SetNextTime(40000.0 + i);
    }
    written.UrlAt(1500)->Url = "http://example.com/?" + std::string(200000, 'q');
    const std::string bytes = Save(written);
    const fs::path path = folder / "url.dat";

    const auto loadFromMemory = [&](std::string_view file, TUrlList& into) {
        ByteReader in(file, Utf8FromPath(path));
        into.LoadUrls(in);
    };
    Spit(path, bytes);
    TUrlList fromDisk(clock);
    fromDisk.LoadUrlFile(path);
    // Saving again and comparing the bytes checks every stored field of all 3000 entries at once.
    EXPECT_EQ(Save(fromDisk), bytes);
    ASSERT_EQ(fromDisk.Count(), 3000);
    EXPECT_EQ(fromDisk.UrlAt(1500)->Url.size(), 200020u);

    // The first cut lies among the short records. The second falls inside the 200020-byte URL of
    // entry 1500, which runs from about a third to two thirds of the file. The last leaves a
    // single byte of the final four-byte field.
    const std::size_t cuts[] = {70000, bytes.size() / 2, bytes.size() - 3};
    for (const std::size_t cut : cuts) {
        Spit(path, std::string_view(bytes).substr(0, cut));
        std::string diskError;
        std::string memoryError;
        TUrlList disk(clock);
        TUrlList memory(clock);
        try {
            disk.LoadUrlFile(path);
        } catch (const StoreError& error) {
            diskError = error.what();
        }
        try {
            loadFromMemory(std::string_view(bytes).substr(0, cut), memory);
        } catch (const StoreError& error) {
            memoryError = error.what();
        }
        // Also makes sure that an error was thrown at all: if both loads succeeded, the two empty
        // strings would compare equal on the next line.
        EXPECT_THAT(diskError, HasSubstr("バイト目")) << "cut at " << cut;
        EXPECT_EQ(diskError, memoryError) << "cut at " << cut;
        EXPECT_EQ(disk.Count(), memory.Count()) << "cut at " << cut;
    }
}

TEST_F(UrlFileTest, MissingFileIsAnErrorNamingIt) {
    TUrlList list(clock);
    try {
        list.LoadUrlFile(folder / "absent.dat");
        // Ends the test here, as loading an absent file must not pass for loading an empty list.
        FAIL() << "loaded a missing file";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("absent.dat"));
    }
}

TEST_F(UrlFileTest, SaveReplacesTheFileWhole) {
    const fs::path path = folder / "url.dat";
    // Longer than the 8 bytes an empty list takes, so a save that wrote over the start without
    // cutting the rest would leave 500.
    Spit(path, std::string(500, 'x'));
    TUrlList list(clock);
    list.SaveUrlFile(path);
    EXPECT_EQ(Slurp(path).size(), 8u);
    // Nothing else may remain in the folder, such as a temporary file used while saving.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"url.dat"});
}

} // namespace
} // namespace pagebell
