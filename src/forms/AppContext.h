#pragma once

#include "platform/BrowserBookmarks.h"

#include <filesystem>
#include <string>

namespace pagebell {

class Associations;
class Clock;
class Dialogs;
class Launcher;
class Paths;
class Pump;
class TrayIcon;
class TUrlList;
class TfrmMain;
class TfrmPopup;
class TfrmInstall;
class TfrmKanban;

// The application's title: the tray icon's tip and the caption of its error boxes.
inline constexpr const char* kApplicationTitle = "Pagebell";

// The platform services every form uses. Tests hand in fakes.
struct Services {
    Clock& clock;
    Dialogs& dialogs;
    Launcher& launcher;
    Pump& pump;
    Paths& paths;
    TrayIcon& tray;
    const Associations& associations;
    // The web browsers' bookmarks, offered by the favourites command after the Favorites
    // folder's shortcuts; by default none.
    const BrowserBookmarks& bookmarks = NoBrowserBookmarks();
};

// What the other forms need of the resident form, which owns the program's entry list.
class ResidentForm {
public:
    virtual ~ResidentForm() = default;
    virtual TUrlList& Urls() = 0;
    virtual bool IsFirstRun() const = 0;
    // The desktop's web browser, in quotes; looked up when first asked for.
    virtual const std::string& GetBrowserPath() = 0;
    virtual void SetBrowserPath(std::string path) = 0;
    // url.dat in the program's folder.
    virtual std::filesystem::path UrlFilePath() const = 0;
    // Saves the list to url.dat; false (after telling the user) when it could not.
    virtual bool SaveUrls() = 0;
    // Ends the program, saving the list on the way out.
    virtual void CloseProgram() = 0;
    // Refills the editor's key list, clears it and shows it.
    virtual void OpenEditor() = 0;
    // The popup list opened the page of an entry, or the user removed it from the list. An
    // entry that waited there because its page did not open fires now.
    virtual void ListedEntryDone(const std::string& keyName) = 0;
};

// When a form makes its controls: at once, or when it is first needed (shown, filled, or its
// controls reached through EnsureBuilt), which keeps a resident program that nobody opens small.
enum class Controls { Now, WhenFirstNeeded };

// The desktop's web browser as the program keeps it: the handler's desktop entry in quotes,
// two quotes when there is none.
std::string QuotedWebBrowser(const Associations& associations);

// The one application object: the services and the five forms, which reach each other
// through it. Forms that do not exist yet are null.
struct TApp {
    explicit TApp(Services s) : services(s) {}

    Services services;
    ResidentForm* frmTop = nullptr;
    TfrmMain* frmMain = nullptr;
    TfrmPopup* frmPopup = nullptr;
    TfrmInstall* frmInstall = nullptr;
    TfrmKanban* frmKanban = nullptr;
};

} // namespace pagebell
