#pragma once

#include "platform/Associations.h"
#include "platform/BrowserBookmarks.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Pump.h"
#include "platform/TrayIcon.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace pagebell::test {

class RecordingLauncher final : public Launcher {
public:
    struct Launch {
        std::string browserPath;
        std::string url;
    };
    LaunchResult Open(const std::string& browserPath, const std::string& url) override {
        launches.push_back({browserPath, url});
        if (failure.empty()) {
            return {true, {}};
        }
        return {false, failure};
    }
    // With `answerLater` set, OpenLater keeps its outcome until Answer gives it, as a browser
    // that takes its time would.
    void OpenLater(const std::string& browserPath, const std::string& url, Outcome done) override {
        if (!answerLater) {
            Launcher::OpenLater(browserPath, url, std::move(done));
            return;
        }
        launches.push_back({browserPath, url});
        pending.push_back(std::move(done));
    }
    void Answer(const LaunchResult& result) {
        Outcome done = std::move(pending.front());
        pending.erase(pending.begin());
        done(result);
    }
    std::vector<Launch> launches;
    // Set to make every start fail with this reason.
    std::string failure;
    bool answerLater = false;
    std::vector<Outcome> pending;
};

// Runs pending events like the real pump but never sleeps; it counts what it was asked.
class FakePump final : public Pump {
public:
    void ProcessMessages() override {
        ++processed;
        if (onProcess) {
            onProcess();
        }
        QCoreApplication::processEvents();
    }
    void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }

    int processed = 0;
    std::vector<int> sleeps;
    std::function<void()> onProcess;
};

// Every folder is a folder of a temporary tree that the test owns.
class FakePaths final : public Paths {
public:
    explicit FakePaths(std::filesystem::path root) : root_(std::move(root)) {
        for (const char* name : {"bin", "tmp", "autostart", "Favorites"}) {
            std::filesystem::create_directories(root_ / name);
        }
    }
    std::filesystem::path ExecutablePath() const override { return root_ / "bin" / "pagebell"; }
    std::filesystem::path DataFolder() const override { return root_ / "bin"; }
    std::filesystem::path TempFolder() const override { return root_ / "tmp"; }
    std::filesystem::path StartupFolder() const override { return root_ / "autostart"; }
    std::filesystem::path FavoritesFolder() const override { return root_ / "Favorites"; }
    std::filesystem::path ProgramFolderOpenToOthers() const override { return openFolder; }

    std::filesystem::path openFolder; // set by a test: a portable copy where others may write

private:
    std::filesystem::path root_;
};

// Answers with a browser set by the test and counts how often it was asked.
class FakeAssociations final : public Associations {
public:
    std::filesystem::path FindWebBrowser() const override {
        ++asked;
        return browser;
    }
    std::filesystem::path browser;
    mutable int asked = 0;
};

// Hands out the bookmarks and problems a test sets, and counts how often it was asked.
class FakeBrowserBookmarks final : public BrowserBookmarks {
public:
    BookmarkHarvest Collect() const override {
        ++collected;
        return harvest;
    }
    BookmarkHarvest harvest;
    mutable int collected = 0;
};

class FakeTray final : public TrayIcon {
public:
    bool IsAvailable() const override { return available; }
    void Add(const QIcon& addedIcon, const QString& addedTip, QMenu* addedMenu) override {
        ++adds;
        icon = addedIcon;
        tip = addedTip;
        menu = addedMenu;
        shown = available;
    }
    void Remove() override {
        ++removes;
        shown = false;
    }
    bool IsShown() const override { return shown; }
    void SetTip(const QString& newTip) override { tip = newTip; }

    // What a right click does: the menu is brought up to date and shown.
    void RightClick() {
        if (OnMenuAboutToShow) {
            OnMenuAboutToShow();
        }
    }

    bool available = true;
    bool shown = false;
    QIcon icon;
    int adds = 0;
    int removes = 0;
    // The last tip given, by Add or SetTip.
    QString tip;
    QMenu* menu = nullptr;
};

} // namespace pagebell::test
