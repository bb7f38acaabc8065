/*
 * Checks a list of named entries through its public calls: finding and adding by name, renaming,
 * deleting, copying, listing names, and saving and loading. Entries are reached through pointers
 * the list hands out, and changes made through those pointers must show in the list's own array of
 * due times. The last test therefore chains edits, deletes, copies and a reload, comparing the
 * whole array after each step.
 */
#include "store/ByteStream.h"
#include "store/Url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace pagebell {
namespace {

class UrlListTest : public testing::Test {
protected:
    // Declared before the list because members are built in order and the list's constructor takes
    // the clock.
    FakeClock clock{37721.5};
    TUrlList list{clock};
};

TEST_F(UrlListTest, AddKeyFindsOrAppends) {
    TUrl* yahoo = list.AddKey("Yahoo");
    yahoo->Url = "http://yahoo.example/";
    TUrl* news = list.AddKey("News");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.KeyAt(1), "News");
    // A new entry starts with kind -1 and unarmed.
    EXPECT_EQ(news->Kind, -1);
    EXPECT_EQ(news->Active(), 0);
    EXPECT_EQ(news->KeyName, "News");

    // Names match without regard to case, and a match returns the existing entry with its first
    // spelling kept.
    EXPECT_EQ(list.AddKey("YAHOO"), yahoo);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.KeyAt(0), "Yahoo");
    EXPECT_EQ(yahoo->KeyName, "Yahoo");
    EXPECT_EQ(list.GetUrl("yahoo"), yahoo);
    EXPECT_EQ(list.UrlAt(0), yahoo);
}

TEST_F(UrlListTest, AbsentNamesChangeNothing) {
    EXPECT_EQ(list.GetUrl("none"), nullptr);
    list.AddKey("one");
    list.DelUrl("two");
    EXPECT_EQ(list.ChangeKey("two", "three"), -1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.KeyAt(0), "one");
}

TEST_F(UrlListTest, ChangeKeyKeepsThePlaceAndDoesNotCheckForDuplicates) {
    TUrl* a = list.AddKey("a");
    TUrl* b = list.AddKey("b");
    list.AddKey("c");
    // The old name is matched without regard to case too; 0 means renamed, -1 that no such entry
    // exists. Now "a" and "A" both match "a": lookup and deletion take the earlier one, so b is
    // only found once a is gone.
    EXPECT_EQ(list.ChangeKey("B", "A"), 0);
    EXPECT_EQ(list.KeyAt(1), "A");
    EXPECT_EQ(b->KeyName, "A");
    EXPECT_EQ(list.GetUrl("a"), a);
    list.DelUrl("a");
    EXPECT_EQ(list.GetUrl("a"), b);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(UrlListTest, CopiesInOtherListsOutliveTheEntry) {
    TUrlList popup(clock);
    TUrl* original = list.AddKey("k");
    original->Url = "http://old/";
    popup.AddKey("k")->Copy(*original);
    list.DelUrl("k");
    EXPECT_EQ(list.Count(), 0);
    ASSERT_NE(popup.GetUrl("K"), nullptr);
    EXPECT_EQ(popup.GetUrl("K")->Url, "http://old/");
}

TEST_F(UrlListTest, KeyListFollowsTheListOrder) {
    list.AddKey("x");
    list.AddKey("y");
    // Starts with a leftover element to show that GetKeyList replaces the contents instead of
    // appending.
    TKeyList keys{{"stale", nullptr}};
    list.GetKeyList(keys);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].KeyName, "x");
    EXPECT_EQ(keys[1].Url, list.GetUrl("y"));
    list.FreeUrls();
    EXPECT_EQ(list.Count(), 0);
    list.GetKeyList(keys);
    EXPECT_TRUE(keys.empty());
}

// The dispatcher walks the due times alone, so they must follow every change to an entry, and
// stay at the entry's place as entries before it go.
TEST_F(UrlListTest, DueTimesFollowEveryEntryInPlace) {
    // An entry that is not armed shows infinity, so it keeps its place in the array yet never
    // comes due.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const auto armed = [&](const char* key, double at) {
        TUrl* url = list.AddKey(key);
        url->SetActive(1);
        url->SetNextTime(at);
        return url;
    };
    armed("a", 10);
    TUrl* b = armed("b", 20);
    TUrl* c = armed("c", 30);
    list.AddKey("idle")->SetNextTime(5); // not armed: never due
    EXPECT_THAT(list.DueTimes(), testing::ElementsAre(10, 20, 30, kNever));

    list.DelUrl("a");
    // c moved from place 2 to place 1, so 31 must land there; writing to the old place would
    // change the idle entry instead.
    c->SetNextTime(31); // behind the deleted entry: its place moved
    b->SetActive(0);
    EXPECT_THAT(list.DueTimes(), testing::ElementsAre(kNever, 31, kNever));

    // The copy carries c's armed state along with its time. Setting 99 on it leaves the list
    // alone, but copying it into b arms b again and turns its place from infinity to 99.
    TUrl copy = *c; // a copy belongs to no list
    copy.SetNextTime(99);
    b->Copy(copy);
    EXPECT_THAT(list.DueTimes(), testing::ElementsAre(99, 31, kNever));
    *c = copy;
    c->Kind = 1;
    c->IntervalType = 0;
    c->Interval = 2;
    // After the assignment c must still report to its own place, so the recomputed time, 37721.5 +
    // 2 = 37723.5, shows up there.
    c->UpdateNextTime();
    EXPECT_THAT(list.DueTimes(), testing::ElementsAre(99, clock.Now() + 2, kNever));

    ByteWriter out;
    list.SaveUrls(out);
    TUrlList loaded(clock);
    armed("extra", 1); // not saved
    ByteReader in(out.Bytes(), "url.dat");
    loaded.LoadUrls(in);
    EXPECT_THAT(loaded.DueTimes(), testing::ElementsAre(99, clock.Now() + 2, kNever));
    // The idle entry's time of 5 was saved although it showed as infinity, so arming it after
    // loading brings the 5 back.
    loaded.UrlAt(2)->SetActive(1);
    EXPECT_THAT(loaded.DueTimes(), testing::ElementsAre(99, clock.Now() + 2, 5));

    list.FreeUrls();
    EXPECT_TRUE(list.DueTimes().empty());
}

} // namespace
} // namespace pagebell
