// Opening the editor with 10,000 entries, as the tray's double click does (key list filled,
// fields cleared, scroll width set, window shown and painted), next to filling a stock list
// widget with the same strings in one call, in the key list's place in the shown editor (same
// size and font, rows of one size like the key list's), and painting it:
//   BM_OpenEditor/N        TfrmTop::mnuUrlClick on a hidden editor, then the paint
//   BM_FillListWidget/N    clear(), addItems(the key names), then the paint
//   BM_OpenAgainstFill/N   both in turn, each timed on its own; the ratio of their sums.
//                          This machine's speed swings from minute to minute, which moves two
//                          benchmarks run one after the other apart; taken in turn they are not.
// Both run the event loop until their list has painted its visible rows: a stock list lays its
// rows out on a timer of its own, after the first paint, and paints them on the next pass.
// The application runs on fake services, offscreen.
#include "BenchApp.h"

#include "forms/Main.h"
#include "forms/MainKeyList.h"
#include "platform/TextCodec.h"
#include "shell/Top.h"

#include <QApplication>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace pagebell::bench {
namespace {

// Counts the rows a list paints and otherwise leaves them to the list's own delegate.
class RowPaintCounter final : public QStyledItemDelegate {
public:
    // The list's counter, put in place the first time.
    static RowPaintCounter& Of(QAbstractItemView& view) {
        if (auto* counter = dynamic_cast<RowPaintCounter*>(view.itemDelegate())) {
            return *counter;
        }
        return *new RowPaintCounter(view);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ++painted;
        inner_->paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return inner_->sizeHint(option, index);
    }
    mutable int painted = 0;

private:
    explicit RowPaintCounter(QAbstractItemView& view)
        : QStyledItemDelegate(&view), inner_(view.itemDelegate()) {
        view.setItemDelegate(this);
    }

    QAbstractItemDelegate* inner_;
};

QStringList KeyNames(BenchApp& app) {
    QStringList keys;
    const TUrlList& list = *app.Top().UrlList;
    for (int i = 0; i < list.Count(); ++i) {
        keys.push_back(FromCp932(list.KeyAt(i)));
    }
    return keys;
}

// A stock list widget of the key list's size and font, at its place, rows of one size.
QListWidget* StockListInPlaceOf(TKeyListBox& keyList) {
    auto* stock = new QListWidget(keyList.parentWidget());
    stock->setGeometry(keyList.geometry());
    stock->setFont(keyList.font());
    stock->setUniformItemSizes(true);
    return stock;
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Runs the event loop until the list has painted rows; false when it never does.
bool ProcessEventsUntilRowsPainted(RowPaintCounter& rows) {
    rows.painted = 0;
    for (int pass = 0; pass < 10 && rows.painted == 0; ++pass) {
        QApplication::processEvents();
    }
    return rows.painted > 0;
}

void BM_OpenEditor(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    TfrmMain& editor = *app.app->Context().frmMain;
    // The first opening makes the editor's controls and lays every key name out; later ones
    // reuse the widths of the names still listed. It is timed once, apart, as first_open_ms.
    const auto firstStart = std::chrono::steady_clock::now();
    app.Top().mnuUrlClick();
    QApplication::processEvents();
    state.counters["first_open_ms"] = MsSince(firstStart);
    RowPaintCounter* rows = &RowPaintCounter::Of(*editor.lbUrlList);
    bool painted = true;
    for (auto _ : state) {
        state.PauseTiming();
        editor.hide();
        QApplication::processEvents();
        state.ResumeTiming();
        app.Top().mnuUrlClick();
        painted = ProcessEventsUntilRowsPainted(*rows) && painted;
    }
    if (editor.lbUrlList->count() != state.range(0) || !editor.isVisible() || !painted) {
        state.SkipWithError("the editor did not open with every key painted");
    }
}

void BM_FillListWidget(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    TfrmMain& editor = *app.app->Context().frmMain;
    const QStringList keys = KeyNames(app);
    app.Top().mnuUrlClick();
    // The key list is hidden and empty, so only the stock list paints.
    editor.lbUrlList->clear();
    editor.lbUrlList->hide();
    QListWidget* stock = StockListInPlaceOf(*editor.lbUrlList);
    RowPaintCounter* rows = &RowPaintCounter::Of(*stock);
    stock->show();
    QApplication::processEvents();
    bool painted = true;
    for (auto _ : state) {
        state.PauseTiming();
        stock->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        stock->clear();
        stock->addItems(keys);
        painted = ProcessEventsUntilRowsPainted(*rows) && painted;
    }
    if (stock->count() != state.range(0) || !painted) {
        state.SkipWithError("the list was not filled and painted");
    }
    delete stock;
    editor.lbUrlList->show();
    editor.hide();
}

void BM_OpenAgainstFill(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    TfrmMain& editor = *app.app->Context().frmMain;
    const QStringList keys = KeyNames(app);
    app.Top().mnuUrlClick();
    QApplication::processEvents();
    RowPaintCounter& keyRows = RowPaintCounter::Of(*editor.lbUrlList);
    QListWidget* stock = StockListInPlaceOf(*editor.lbUrlList);
    stock->hide();
    RowPaintCounter& stockRows = RowPaintCounter::Of(*stock);
    double openMs = 0;
    double fillMs = 0;
    bool painted = true;
    for (auto _ : state) {
        editor.hide();
        QApplication::processEvents();
        auto start = std::chrono::steady_clock::now();
        app.Top().mnuUrlClick();
        painted = ProcessEventsUntilRowsPainted(keyRows) && painted;
        const double open = MsSince(start);

        // The stock list in the key list's place, empty and painted, as in BM_FillListWidget.
        editor.lbUrlList->hide();
        stock->clear();
        stock->show();
        QApplication::processEvents();
        start = std::chrono::steady_clock::now();
        stock->clear();
        stock->addItems(keys);
        painted = ProcessEventsUntilRowsPainted(stockRows) && painted;
        const double fill = MsSince(start);
        stock->hide();
        stock->clear();
        editor.lbUrlList->show();

        state.SetIterationTime((open + fill) / 1000.0);
        openMs += open;
        fillMs += fill;
    }
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["open_ms"] = benchmark::Counter(openMs, perIteration);
    state.counters["fill_ms"] = benchmark::Counter(fillMs, perIteration);
    state.counters["ratio"] = fillMs > 0 ? openMs / fillMs : 0;
    delete stock;
    editor.hide();
    if (!painted) {
        state.SkipWithError("a list did not paint its rows");
    }
}

BENCHMARK(BM_OpenEditor)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillListWidget)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAgainstFill)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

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
