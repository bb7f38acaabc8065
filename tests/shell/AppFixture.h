#pragma once

#include "fakes/FakeDialogs.h"
#include "fakes/FakeServices.h"
#include "fakes/TempFolder.h"
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "shell/Application.h"
#include "shell/Top.h"
#include "store/Clock.h"
#include "store/DateTime.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace pagebell::test {

// A whole application on fake services, with its program folder in a temporary tree.
class AppFixture {
public:
    AppFixture() : paths(folder.Path()) {}

    // The forms make their controls at once unless told otherwise, so that tests can reach
    // them; the program itself makes them when first needed.
    Application& Start(Controls controls = Controls::Now) {
        app = std::make_unique<Application>(
            Services{clock, dialogs, launcher, pump, paths, tray, associations});
        app->CreateForms(controls);
        app->Top()->OnClose = [this] { ++closeRequests; };
        return *app;
    }
    void Stop() { app.reset(); }

    TfrmTop& Top() { return *app->Top(); }
    // The key names the popup lists, top first.
    std::vector<std::string> PopupKeys() const {
        std::vector<std::string> keys;
        const QListWidget* list = app->Context().frmPopup->lbUrlList;
        for (int i = 0; i < list->count(); ++i) {
            keys.push_back(list->item(i)->text().toStdString());
        }
        return keys;
    }
    // An entry of the program's list due once, at `at`.
    TUrl* Armed(const std::string& key, const std::string& url, double at) {
        TUrl* entry = Top().Urls().AddKey(key);
        entry->Url = url;
        entry->Kind = 0;
        entry->SetActive(1);
        entry->SetNextTime(at);
        return entry;
    }
    std::filesystem::path UrlDat() const { return paths.DataFolder() / "url.dat"; }

    std::string ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::filesystem::path& path, std::string_view bytes) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    TempFolder folder;
    FakeClock clock{StrToDateTime("2026/12/17 09:00:00").value()};
    FakeDialogs dialogs;
    RecordingLauncher launcher;
    FakePump pump;
    FakePaths paths;
    FakeTray tray;
    FakeAssociations associations;
    std::unique_ptr<Application> app;
    int closeRequests = 0;
};

} // namespace pagebell::test
