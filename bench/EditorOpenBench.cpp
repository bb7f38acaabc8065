// Opening the editor with 10,000 entries, as the tray's double click does (key list filled,
// fields cleared, scroll width set, window shown and painted), next to filling a stock list
// widget with the same strings in one call, in the key list's place in the shown editor (same
// size and font, rows of one size like the key list's), and painting it:
//   BM_OpenEditor/N        TfrmTop::mnuUrlClick on a hidden editor, then the paint
//   BM_FillListWidget/N    clear(), addItems(the key names), then the paint
// The application runs on fake services, offscreen.
#include "BenchApp.h"

#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "platform/TextCodec.h"
#include "shell/Top.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace pagebell::bench {
namespace {

void BM_OpenEditor(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    TfrmMain& editor = *app.app->Context().frmMain;
    // The first opening lays every key name out; later ones reuse the widths of the names
    // still listed. It is timed once, apart, as first_open_ms.
    const auto firstStart = std::chrono::steady_clock::now();
    app.Top().mnuUrlClick();
    QApplication::processEvents();
    state.counters["first_open_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart)
            .count();
    for (auto _ : state) {
        state.PauseTiming();
        editor.hide();
        QApplication::processEvents();
        state.ResumeTiming();
        app.Top().mnuUrlClick();
        QApplication::processEvents();
    }
    if (editor.lbUrlList->count() != state.range(0) || !editor.isVisible()) {
        state.SkipWithError("the editor did not open with every key");
    }
}

void BM_FillListWidget(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    TfrmMain& editor = *app.app->Context().frmMain;
    QStringList keys;
    const TUrlList& list = *app.Top().UrlList;
    for (int i = 0; i < list.Count(); ++i) {
        keys.push_back(FromCp932(list.KeyAt(i)));
    }
    app.Top().mnuUrlClick();
    // The key list is hidden and empty, so only the stock list paints.
    editor.lbUrlList->clear();
    editor.lbUrlList->hide();
    auto* stock = new QListWidget(editor.lbUrlList->parentWidget());
    stock->setGeometry(editor.lbUrlList->geometry());
    stock->setFont(editor.lbUrlList->font());
    stock->setUniformItemSizes(true);
    stock->show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        stock->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        stock->clear();
        stock->addItems(keys);
        QApplication::processEvents();
    }
    if (stock->count() != state.range(0)) {
        state.SkipWithError("the list was not filled");
    }
    delete stock;
    editor.lbUrlList->show();
    editor.hide();
}

BENCHMARK(BM_OpenEditor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillListWidget)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pagebell::bench

int main(int argc, char** argv) {
    const auto app = pagebell::bench::MakeBenchApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pagebell::bench::ReleaseBenchApps();
    return 0;
}
