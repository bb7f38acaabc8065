#include "store/Url.h"

#include <gtest/gtest.h>

namespace pagebell {
namespace {

class UrlListTest : public testing::Test {
protected:
    FakeClock clock{37721.5};
    TUrlList list{clock};
};

TEST_F(UrlListTest, AddKeyFindsOrAppends) {
    TUrl* yahoo = list.AddKey("Yahoo");
    yahoo->Url = "http://yahoo.example/";
    TUrl* news = list.AddKey("News");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.KeyAt(1), "News");
    EXPECT_EQ(news->Kind, -1);
    EXPECT_EQ(news->Active, 0);
    EXPECT_EQ(news->KeyName, "News");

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

} // namespace
} // namespace pagebell
