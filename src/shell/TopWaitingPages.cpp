// The pages waiting in the URL list outlive the program: they are kept in pagebell.json with
// every save, and listed again at the next start.
#include "shell/Top.h"

#include "forms/Popup.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/DateTime.h"

#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace pagebell {

std::filesystem::path TfrmTop::SideFilePath() const {
    return app_.services.paths.DataFolder() / SideFile::kFileName;
}

void TfrmTop::WriteSideFile() {
    if (!sideFile_ || !maySaveSideFile_) {
        return;
    }
    // Until the pages read at start are listed, they are what waits.
    if (waitingRestored_ && app_.frmPopup) {
        sideFile_->Waiting = app_.frmPopup->WaitingPages();
    }
    sideFile_->Save(SideFilePath(), *UrlList);
    waitingChanged_ = false;
}

void TfrmTop::SaveWaitingPages() {
    if (!MaySaveUrlFile) {
        return; // url.dat is left alone, and what goes with it
    }
    try {
        WriteSideFile();
    } catch (const std::exception& error) {
        app_.services.dialogs.Notify(NoticeKind::SaveFailed, QString::fromStdString(error.what()),
                                     QStringLiteral("Pagebell"));
    }
}

void TfrmTop::RestoreWaitingPages() {
    if (waitingRestored_ || !app_.frmPopup || !sideFile_) {
        return;
    }
    waitingRestored_ = true;
    std::vector<WaitingPage> pages = sideFile_->Waiting;
    if (pages.empty() && !sideFile_->Opening) {
        return;
    }
    // Thousands may wait among many more entries: each is found by its exact name at once.
    std::unordered_map<std::string, TUrl*> byName;
    byName.reserve(static_cast<std::size_t>(UrlList->Count()));
    for (int i = UrlList->Count() - 1; i >= 0; --i) {
        byName[UrlList->KeyAt(i)] = UrlList->UrlAt(i); // the first of equal names wins
    }
    const auto stillDue = [&byName](const WaitingPage& page) -> TUrl* {
        const auto named = byName.find(page.KeyName);
        TUrl* url = named != byName.end() ? named->second : nullptr;
        return url && url->Active() != 0 && !IsLater(url->GetNextTime(), page.DueTime) &&
                       !IsLater(page.DueTime, url->GetNextTime())
                   ? url
                   : nullptr;
    };
    // The program ended while a page was being opened, before what became of it was saved:
    // the browser may have it. It is offered in the list rather than opened a second time.
    // Once url.dat said what became of it, the record only had not been cleared yet.
    bool settled = false;
    if (sideFile_->Opening) {
        WaitingPage offered = *sideFile_->Opening;
        sideFile_->Opening.reset();
        settled = true;
        if (stillDue(offered)) {
            offered.MayHaveOpened = true;
            pages.insert(pages.begin(), offered);
        }
    }
    for (const WaitingPage& page : pages) {
        if (TUrl* url = stillDue(page)) {
            url->HoldUntilOpened();
        }
    }
    if (!pages.empty()) {
        app_.frmPopup->RestorePages(pages);
    }
    if (settled) {
        SaveWaitingPages();
    }
    if (!pages.empty()) {
        app_.frmPopup->ShowUrlList();
    }
}

} // namespace pagebell
