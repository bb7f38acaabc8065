#include "forms/Kanban.h"

#include "platform/Associations.h"
#include "platform/Paths.h"
#include "store/StoreError.h"

#include <QCloseEvent>
#include <QTimer>

#include <fstream>

namespace pagebell {

TfrmKanban::TfrmKanban(TApp& app)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), app_(app) {
    app_.frmKanban = this;
    setFixedSize(689, 85);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    FormCreate();
    Timer1->start();
}

TfrmKanban::~TfrmKanban() {
    if (app_.frmKanban == this) {
        app_.frmKanban = nullptr;
    }
}

void TfrmKanban::FormCreate() {
    AllowClose = false;
    OkPressed = 0;
}

void TfrmKanban::Timer1Timer() {
    Timer1->stop();
    FindBrowser();
    if (!app_.frmTop || !app_.frmTop->IsFirstRun()) {
        AllowClose = true;
        close();
    }
}

void TfrmKanban::FindBrowser() {
    const std::filesystem::path probe = app_.services.paths.TempFolder() / "dummy.html";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "dummy\r\n";
        out.close();
        if (!out) {
            throw StoreError("ファイル「" + probe.string() + "」を作成できません。");
        }
    }
    const std::filesystem::path program = app_.services.associations.FindExecutable(probe);
    if (app_.frmTop) {
        app_.frmTop->SetBrowserPath("\"" + program.string() + "\"");
    }
}

void TfrmKanban::closeEvent(QCloseEvent* event) {
    if (AllowClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace pagebell
