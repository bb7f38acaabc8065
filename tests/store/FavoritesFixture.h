#pragma once

#include "fakes/TempFolder.h"
#include "store/PathText.h"
#include "store/SystemFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace pagebell::test {

// A Favorites folder as a user who has collected shortcuts for years might have it. Links are
// made where the system makes them, a name with a line break where names may hold one.
class FavoritesFixture : public testing::Test {
protected:
    void SetUp() override {
        Shortcut("a.url.url", "http://a/");
        Shortcut("Blog, News Site.url", "http://blog/?a=1,2");
        Shortcut("Crème 😀.url", "http://creme/");
        Write(favorites / "curly.txt", "curly hair\n");
        Write(favorites / "empty.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
        if (NamesMayHoldControlCharacters()) {
            Shortcut("line\nbreak.url", "http://break/");
        }
        Shortcut("Links/Same.url", "http://links/same");
        Shortcut("Links/deep/deeper/Bottom.url", "http://bottom/");
        Shortcut("News/Same.url", "http://news/same");
        Write(favorites / "notes.md", "[InternetShortcut]\nURL=http://never/\n");
        Shortcut("天気予報.url", "http://weather/");
        Write(outside / "Elsewhere.url", "[InternetShortcut]\nURL=http://elsewhere/\n");
        // The walk leaves every link out, so what it finds is the same where none was made.
        MakeFolderLink(In("Links/up"), favorites);
        MakeFolderLink(In("Links/outside-url"), outside);
        // A link whose target is gone must not make its folder look unreadable.
        MakeFileLink(In("News/gone"), outside / "gone");
    }

    // `relative` is UTF-8, with / between folders.
    std::filesystem::path In(std::string_view relative) const {
        return (favorites / PathFromUtf8(relative)).make_preferred();
    }
    void Write(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Shortcut(std::string_view relative, const std::string& url) {
        Write(In(relative), "[DEFAULT]\r\nBASEURL=" + url + "\r\n[InternetShortcut]\r\nURL=" + url +
                                "\r\nIconIndex=0\r\n");
    }

    TempFolder folder;
    std::filesystem::path favorites = folder.Path() / "Favorites";
    std::filesystem::path outside = folder.Path() / "outside";
};

} // namespace pagebell::test
