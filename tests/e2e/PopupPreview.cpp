// The URL list popup with three due entries, shown on the current display with the pointer
// resting on the second row, until the process is stopped. It prints "tooltip shown" once
// that row's details are up, so that a test knows when to take its picture.
#include "forms/Popup.h"
#include "forms/PopupListBox.h"
#include "platform/TextCodec.h"
#include "platform/UiLanguage.h"
#include "shell/AppFixture.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QToolTip>

#include <cstdio>
#include <memory>

namespace {

using namespace pagebell;

struct Sample {
    const char* key;
    const char* url;
    const char* due;
};

constexpr Sample kSamples[] = {
    {"Pagebell 更新情報", "https://pagebell.example/news", "2026/12/17 08:30:00"},
    {"天気予報", "https://weather.example.jp/tokyo", "2026/12/17 08:45:00"},
    {"ニュース速報", "http://news.example.jp/", "2026/12/17 09:00:00"},
};
constexpr int kRestingRow = 1; // newest first: 天気予報

std::string Cp932(const char* utf8) {
    return ToCp932(QString::fromUtf8(utf8)).bytes.value();
}

} // namespace

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    InstallUiLanguage();

    test::AppFixture fixture;
    // An existing url.dat: no first run, so no welcome banner covers the picture.
    TUrlList(fixture.clock).SaveUrlFile(fixture.UrlDat());
    fixture.Start();
    TApp& app = fixture.app->Context();
    std::unique_ptr<TfrmPopup> ownPopup;
    if (!app.frmPopup)
        ownPopup = std::make_unique<TfrmPopup>(app);
    TfrmPopup& popup = *app.frmPopup;

    for (const Sample& sample : kSamples) {
        TUrl entry(fixture.clock);
        entry.KeyName = Cp932(sample.key);
        entry.Url = sample.url;
        entry.SetNextTime(StrToDateTime(sample.due).value());
        popup.AddUrl(&entry);
    }
    popup.ShowUrlList();

    QWidget* rows = popup.lbUrlList->viewport();
    const int rowHeight = popup.lbUrlList->RowHeight();
    const auto rowCenter = [&](int row, int nudge) {
        return rows->mapToGlobal(QPoint(40 + nudge, row * rowHeight + rowHeight / 2));
    };
    // The resting row's details, in whichever language the desktop has.
    const QString expected = QString::fromUtf8(kSamples[1].key);
    bool announced = false;
    int ticks = 0;
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        if (announced)
            return;
        if (QToolTip::isVisible() && QToolTip::text().contains(expected)) {
            announced = true;
            std::printf("tooltip shown\n%s\n", QToolTip::text().toStdString().c_str());
            std::fflush(stdout);
            return;
        }
        // First over the top row, then onto the resting row; a small nudge now and then in
        // case the window was not yet on screen when the pointer arrived.
        if (ticks == 3)
            QCursor::setPos(rowCenter(0, 0));
        else if (ticks >= 6 && ticks % 5 == 1)
            QCursor::setPos(rowCenter(kRestingRow, ticks % 2));
    });
    watch.start();
    return QApplication::exec();
}
