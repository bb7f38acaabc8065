/*
 * Checks the text install format in both directions: SplitInstallLines cuts a text into lines,
 * HarvestedLine and JoinInstallLines build one, and TUrlList::LoadUrlFile turns the lines into
 * entries. The fixture writes a text to list.sch in a temporary folder and loads it into a list
 * that keeps the entries of earlier loads. Loaded entries are expected to be inactive and without
 * a next time. A line that lacks a field makes the load throw with nothing added.
 */
#include "store/InstallFile.h"
#include "fakes/TempFolder.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace pagebell {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::HasSubstr;

struct Lines {
    std::string text;
    std::vector<std::string> lines;
};

class InstallLines : public testing::TestWithParam<Lines> {};

TEST_P(InstallLines, SplitAtEveryKindOfLineEnd) {
    EXPECT_EQ(SplitInstallLines(GetParam().text), GetParam().lines);
}

// CR LF counts as one line end but LF CR as two, so "a\n\rb" has an empty line in the middle. A
// final line end starts no further line, and a zero byte ends the whole text: "a\r\nb\0c\r\nd"
// leaves "a" and "b". That row needs the s suffix, or the literal itself would be cut at the zero.
INSTANTIATE_TEST_SUITE_P(Texts, InstallLines,
                         testing::Values(Lines{"", {}}, Lines{"a\r\nb\r\n", {"a", "b"}},
                                         Lines{"a\rb\nc", {"a", "b", "c"}},
                                         Lines{"a\r\n\r\nb", {"a", "", "b"}},
                                         Lines{"a\n\rb", {"a", "", "b"}}, Lines{"last", {"last"}},
                                         Lines{"a\r\nb\0c\r\nd"s, {"a", "b"}},
                                         Lines{"\r\n", {""}}));

// Reading an install file as the favourites command does: through LoadUrlFile.
class InstallFileTest : public testing::Test {
protected:
    TUrlList& Load(std::string_view text) {
        const std::filesystem::path path = folder.Path() / "list.sch";
        // The stream is a temporary, so it is closed and its bytes are in the file before
        // LoadUrlFile opens it. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        list.LoadUrlFile(path);
        return list;
    }

    test::TempFolder folder;
    // Declared before list, which is constructed from it: members are built in this order.
    FakeClock clock{StrToDateTime("2026/12/17 09:00:00").value()};
    TUrlList list{clock};
};

TEST_F(InstallFileTest, HarvestedLinesReadBackWhole) {
    const std::string text = JoinInstallLines({HarvestedLine("My Page, two", "http://a.jp/?q=1,2"),
                                               HarvestedLine("\x95\x5c\x8e\xa6", "http://b.jp/")});
    // A field with a comma or a blank is quoted, the others stand bare. Date and description are
    // written as one blank each; a truly empty sixth field would be refused on reading.
    EXPECT_EQ(text, "\"My Page, two\",\"http://a.jp/?q=1,2\",-1,\" \",0,\" \"\r\n"
                    "\x95\x5c\x8e\xa6,http://b.jp/,-1,\" \",0,\" \"\r\n");
    Load(text);
    ASSERT_EQ(list.Count(), 2);
    const TUrl& first = *list.UrlAt(0);
    EXPECT_EQ(first.KeyName, "My Page, two");
    EXPECT_EQ(list.KeyAt(0), "My Page, two");
    EXPECT_EQ(first.Url, "http://a.jp/?q=1,2");
    EXPECT_EQ(first.Kind, -1);
    EXPECT_EQ(first.SiteiTime, 0);
    EXPECT_EQ(first.DelFlag, 0);
    EXPECT_EQ(first.Setsumei, " ");
    EXPECT_EQ(first.Active(), 0);
    EXPECT_EQ(first.GetNextTime(), 0);
    EXPECT_EQ(list.UrlAt(1)->KeyName, "\x95\x5c\x8e\xa6");
}

// An address from a damaged shortcut that ends in half a CP932 character must not take the
// comma after it: the line keeps its six fields and the byte reaches the address encoded.
TEST_F(InstallFileTest, HarvestedAddressEndingInALoneLeadByteStaysInItsField) {
    const struct {
        std::string url;
        std::string stored;
    } cases[] = {
        {"http://a.jp/\xE1", "http://a.jp/%E1"},
        {"http://a.jp/ b\x81", "http://a.jp/ b%81"},      // quoted: the closing quote stays
        {"http://a.jp/\x82\xE1", "http://a.jp/\x82\xE1"}, // a whole character is kept
        {"http://a.jp/\x95\x5c", "http://a.jp/\x95\x5c"}, // 表, whose second byte is '\\'
        {"\x9F", "%9F"},
    };
    for (const auto& [url, stored] : cases) {
        // Loads append, so without this the second case would find four entries instead of two.
        list.FreeUrls();
        Load(JoinInstallLines({HarvestedLine("key", url), HarvestedLine("next", "http://n/")}));
        ASSERT_EQ(list.Count(), 2) << url;
        EXPECT_EQ(list.UrlAt(0)->Url, stored);
        EXPECT_EQ(list.UrlAt(0)->Kind, -1);
        EXPECT_EQ(list.UrlAt(1)->Url, "http://n/");
    }
}

struct FieldCase {
    const char* name;
    std::string line;
    std::int32_t kind;
    const char* given; // empty: 0
    std::int32_t delFlag;
    std::string setsumei;
};

class InstallFields : public InstallFileTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(InstallFields, ReadAsTheKindAndDateAllow) {
    const FieldCase& c = GetParam();
    Load(c.line);
    ASSERT_EQ(list.Count(), 1);
    const TUrl& url = *list.UrlAt(0);
    EXPECT_EQ(url.Kind, c.kind);
    EXPECT_EQ(url.SiteiTime, *c.given ? StrToDateTime(c.given).value() : 0.0);
    EXPECT_EQ(url.DelFlag, c.delFlag);
    EXPECT_EQ(url.Setsumei, c.setsumei);
    EXPECT_EQ(url.Active(), 0);
    EXPECT_EQ(url.GetNextTime(), 0);
}

// A kind of 0, 1 or 2 survives together with a readable date; if either cannot be read, the entry
// falls back to kind -1 and date 0, as with "one" or 2027/02/30. The flag stands apart: 7 is kept
// even without a kind, while "yes" and 99999999999, too large for 32 bits, become 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, InstallFields,
    testing::Values(
        FieldCase{"KindZeroWithDate", "k,u,0,\"2027/01/02 03:04:05\",1,note", 0,
                  "2027/01/02 03:04:05", 1, "note"},
        FieldCase{"KindZeroWithBlankDate", "k,u,0,\" \",0,x", -1, "", 0, "x"},
        FieldCase{"KindTwoDateOnly", "k,u,2,2027/01/02,0,x", 2, "2027/01/02", 0, "x"},
        FieldCase{"KindWithLetters", "k,u,one,2027/01/02,0,x", -1, "", 0, "x"},
        FieldCase{"KindBlank", "k,u,\" \",2027/01/02,0,x", -1, "", 0, "x"},
        FieldCase{"KindWithBlanksAround", "k,u,\" 1 \",2027/01/02,0,x", 1, "2027/01/02", 0, "x"},
        FieldCase{"FlagWithLetters", "k,u,-1,,yes,x", -1, "", 0, "x"},
        FieldCase{"FlagTooLarge", "k,u,-1,,99999999999,x", -1, "", 0, "x"},
        FieldCase{"NoDateWithoutKind", "k,u,,2027/01/02,7,x", -1, "", 7, "x"},
        FieldCase{"ImpossibleDate", "k,u,0,2027/02/30,0,x", -1, "", 0, "x"},
        FieldCase{"FieldsAfterTheSixthIgnored", "k,u,-1,,0,x,y,z", -1, "", 0, "x"},
        FieldCase{"QuotedDescription", "k,u,-1,,0,\"a, \"\"b\"\"\"", -1, "", 0, "a, \"b\""}),
    [](const testing::TestParamInfo<FieldCase>& row) { return row.param.name; });

// An unquoted blank separates fields as a comma does, so this line reads as seven: My, Page, the
// address, -1, a blank, 0, a blank. Six are enough, hence no error, and the seventh is ignored.
TEST_F(InstallFileTest, UnquotedBlankShiftsTheFields) {
    Load("My Page,http://a.jp/,-1,\" \",0,\" \"");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.UrlAt(0)->KeyName, "My");
    EXPECT_EQ(list.UrlAt(0)->Url, "Page");
    EXPECT_EQ(list.UrlAt(0)->Kind, -1); // "http://a.jp/" is no number
}

TEST_F(InstallFileTest, EntriesJoinWhatTheListHolds) {
    list.AddKey("existing");
    Load("a,u,-1,,0,x\r\nA,v,-1,,0,x\r\n");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.KeyAt(0), "existing");
    EXPECT_EQ(list.KeyAt(1), "a");
    EXPECT_EQ(list.KeyAt(2), "A"); // repeated key names are not looked for
}

// Each text fails on its second line: an empty one, one with five fields, one whose sixth field is
// empty. The good first line must not be added either, unlike in the binary format, where the
// records before the damage stay. The blank in front of the 2 keeps a number such as 12 from
// matching.
TEST_F(InstallFileTest, ShortLineNamesFileAndLineAndAddsNothing) {
    for (const std::string& text :
         {"a,u,-1,,0,x\r\n\r\nb,u,-1,,0,x\r\n"s, "a,u,-1,,0,x\r\nb,u,-1,,0\r\n"s,
          "a,u,-1,,0,x\r\nb,u,-1,,0,\r\n"s}) {
        TUrlList fresh(clock);
        const std::filesystem::path path = folder.Path() / "list.sch";
        std::ofstream(path, std::ios::binary) << text;
        try {
            fresh.LoadUrlFile(path);
            ADD_FAILURE() << "no error for " << text;
        } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), AllOf(HasSubstr(path.string()), HasSubstr(" 2 行目")));
        }
        EXPECT_EQ(fresh.Count(), 0);
    }
}

} // namespace
} // namespace pagebell
