/*
 * Saves a SideFile to the fixture's folder, loads it back and checks what comes through. Save
 * takes the key list besides the path, because the list decides which entries stay; Load replaces
 * the waiting pages the object held. Texts are CP932 bytes in memory and UTF-8 JSON on disk, so a
 * round trip converts both ways.
 */
#include "store/SideFile.h"

#include "store/StoreError.h"
#include "store/UrlFileFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace pagebell {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using SideFileTest = UrlFileTest;

TEST_F(SideFileTest, WaitingPagesComeBackInTheirOrderEvenWhenKeysDifferOnlyInCase) {
    const fs::path path = folder / SideFile::kFileName;
    TUrlList urls(clock);
    SideFile written;
    // Not sorted by due time: Mail at 46391.5 must stay ahead of mail at 46391.25. A double holds
    // these fractions exactly, so equality needs no tolerance.
    written.Waiting = {{"Mail", "https://mail.example/", 46391.5, false},
                       {"mail", "https://other.example/", 46391.25, true},
                       {"\x83\x81\x81[\x83\x8b", "https://example.com/?q=\x82\xa0", 46000.0, false}};
    written.Opening = WaitingPage{"lone", "https://lone.example/", 46391.75, false};
    written.Save(path, urls);
    SideFile read;
    read.Load(path);
    EXPECT_EQ(read.Waiting, written.Waiting);
    EXPECT_EQ(read.Opening, written.Opening);
    // With Opening empty, Save must also take the stored one out of the file, or the next load
    // would bring it back.
    read.Opening.reset();
    read.Save(path, urls);
    SideFile settled;
    settled.Load(path);
    EXPECT_FALSE(settled.Opening);
    // The file is text a person can read: the Japanese key as UTF-8.
    EXPECT_THAT(Slurp(path), HasSubstr("\"key\": \"メール\""));
}

// A newer version may know more: what this one does not know survives its saves, but what
// names an entry url.dat no longer has goes.
TEST_F(SideFileTest, FieldsItDoesNotKnowAreKeptAndEntriesOfDeletedKeysDropped) {
    const fs::path path = folder / SideFile::kFileName;
    Spit(path, R"({"version": 3, "future": {"a": [1, 2]},
                   "entries": {"Kept": {"browser": "x"}, "gone": {"browser": "y"}},
                   "waiting": [{"key": "k", "url": "u", "dueTime": 1.5, "snooze": 4}]})");
    TUrlList urls(clock);
    // The file spells this key "Kept", so its entry survives only if names are compared ignoring
    // letter case.
    urls.AddKey("kept");
    SideFile side;
    side.Load(path);
    ASSERT_EQ(side.Waiting.size(), 1u);
    side.Save(path, urls);
    const std::string saved = Slurp(path);
    EXPECT_THAT(saved, HasSubstr("\"version\": 3"));
    EXPECT_THAT(saved, HasSubstr("\"future\""));
    EXPECT_THAT(saved, HasSubstr("\"Kept\""));
    EXPECT_THAT(saved, testing::Not(HasSubstr("\"gone\"")));
}

TEST_F(SideFileTest, WhatIsNoSuchFileIsRefusedAndOddItemsAreLeftOut) {
    struct Case {
        const char* bytes;
        bool refused;
        std::size_t waiting;
    };
    // A version that is absent or no number refuses the whole file. Further in, a wrong type costs
    // only that part: of the last case's six items, the first alone is complete.
    const Case cases[] = {
        {"", true, 0},
        {"{", true, 0},
        {"[]", true, 0},
        {R"({"waiting": []})", true, 0}, // no version
        {R"({"version": "1"})", true, 0},
        {R"({"version": 1})", false, 0},
        {R"({"version": 1, "waiting": {"key": "k"}})", false, 0},
        {R"({"version": 1, "waiting": [{"key": "k", "url": "u", "dueTime": 2},
            {"key": 5, "url": "u", "dueTime": 2}, {"url": "u", "dueTime": 2},
            {"key": "k", "url": "u", "dueTime": "soon"}, 7, null]})",
         false, 1},
    };
    const fs::path path = folder / SideFile::kFileName;
    for (const Case& c : cases) {
        Spit(path, c.bytes);
        SideFile side;
        // This page must be gone after a refused load too, which expects zero.
        side.Waiting = {{"stale", "u", 1, false}};
        if (c.refused) {
            EXPECT_THROW(side.Load(path), StoreError) << c.bytes;
        } else {
            EXPECT_NO_THROW(side.Load(path)) << c.bytes;
        }
        EXPECT_EQ(side.Waiting.size(), c.waiting) << c.bytes;
    }
    // An absent file is no error, though an empty one is.
    fs::remove(path);
    SideFile none;
    none.Load(path);
    EXPECT_TRUE(none.Waiting.empty());
}

} // namespace
} // namespace pagebell
