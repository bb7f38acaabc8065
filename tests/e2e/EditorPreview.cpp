// The editor window on fake services with three entries, one of each schedule kind, shown on
// the current display with the entry at the row named on the command line (0, 1 or 2)
// chosen in the key list. It prints "editor shown" once the window is on screen. Given
// "hover" as well, it then rests the pointer on the "データ確定" button and prints the status
// bar's text once the button's hint is there.
#include "controls/GlimButton.h"
#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "platform/TextCodec.h"
#include "platform/UiLanguage.h"
#include "shell/AppFixture.h"

#include <QApplication>
#include <QCursor>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace pagebell;

std::string Cp932(const char* utf8) {
    return ToCp932(QString::fromUtf8(utf8)).bytes.value();
}

void AddSamples(TUrlList& urls) {
    TUrl& given = *urls.AddKey(Cp932("Pagebell 更新情報"));
    given.Url = "https://pagebell.example/news";
    given.Kind = 0;
    given.SiteiTime = StrToDateTime("2026/12/24 19:30:00").value();

    TUrl& interval = *urls.AddKey(Cp932("天気予報"));
    interval.Url = "https://weather.example.jp/tokyo";
    interval.Kind = 1;
    interval.Interval = 3;
    interval.IntervalType = 1; // 時間

    TUrl& periodic = *urls.AddKey(Cp932("月末の振り込み"));
    periodic.Url = "https://bank.example.jp/transfer";
    periodic.Kind = 2;
    periodic.MaiType = 0; // 毎月
    periodic.MaiDay = 25;
    periodic.MaiHour = 9;
    periodic.MaiMin = 0;

    // A long name: beside its next time the row keeps both of its ends.
    TUrl& longName = *urls.AddKey(Cp932("Evening news of the world 2027"));
    longName.Url = "https://news.example/evening";
    longName.Kind = 1;
    longName.Interval = 1;
    longName.IntervalType = 0; // 日
    longName.SetActive(1);
    longName.UpdateNextTime();
}

} // namespace

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    InstallUiLanguage();
    const int row = argc > 1 ? std::atoi(argv[1]) : 0;
    const bool hover = argc > 2 && std::strcmp(argv[2], "hover") == 0;

    test::AppFixture fixture;
    // An existing url.dat: no first run, so no welcome banner covers the picture.
    TUrlList(fixture.clock).SaveUrlFile(fixture.UrlDat());
    fixture.Start();
    TApp& app = fixture.app->Context();
    std::unique_ptr<TfrmMain> ownEditor;
    if (!app.frmMain) {
        ownEditor = std::make_unique<TfrmMain>(app);
    }
    TfrmMain& editor = *app.frmMain;
    AddSamples(fixture.Top().Urls());

    // The user opens the editor from the tray and chooses a key.
    fixture.Top().OpenEditor();
    editor.lbUrlList->SelectRow(row);
    editor.lbUrlListClick();

    bool shown = false;
    int ticks = 0;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        if (!shown) {
            // A few ticks after the window is exposed, so that it has been painted.
            if (editor.windowHandle() && editor.windowHandle()->isExposed() && ticks >= 5) {
                shown = true;
                std::printf("editor shown\n");
                std::fflush(stdout);
            }
            return;
        }
        if (!hover) {
            return;
        }
        const QString hint = editor.StatusBar1->currentMessage();
        if (!hint.isEmpty()) {
            std::printf("status bar: %s\n", hint.toStdString().c_str());
            std::fflush(stdout);
            watch.stop();
            return;
        }
        // A small nudge now and then, in case the pointer arrived before the window did.
        const QPoint onButton = editor.ybKaku->mapToGlobal(QPoint(36 + ticks % 2, 12));
        QCursor::setPos(onButton);
    });
    watch.start();
    return QApplication::exec();
}
