// The pages waiting in the URL list outlive the program: they are kept in pagebell.json with
// every save, and listed again at the next start.
#include "shell/Top.h"

#include "forms/Popup.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/DateTime.h"

#include <exception>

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
    const std::vector<WaitingPage> pages = sideFile_->Waiting;
    if (pages.empty()) {
        return;
    }
    for (const WaitingPage& page : pages) {
        for (int i = 0; i < UrlList->Count(); ++i) {
            TUrl* url = UrlList->UrlAt(i);
            if (url->KeyName == page.KeyName && url->Active() != 0 &&
                !IsLater(url->GetNextTime(), page.DueTime) &&
                !IsLater(page.DueTime, url->GetNextTime())) {
                url->HoldUntilOpened();
            }
        }
    }
    app_.frmPopup->RestorePages(pages);
    app_.frmPopup->ShowUrlList();
}

} // namespace pagebell
