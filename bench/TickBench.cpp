// The dispatcher's tick on a list where nothing is due, next to one pass of comparisons over
// a plain array of the same due times:
//   BM_Tick/N            TfrmTop::Timer1Timer, the whole tick as the timer runs it
//   BM_CountDueEntries/N the count of due entries alone
//   BM_PlainArrayPass/N  how many of N doubles are below now
//   BM_PassManyDue/N     one pass that finds all of N entries due together: each handed to the
//                        URL list, retired, the list shown, url.dat and pagebell.json saved
//                        (the goal: 20,000 in under a second)
// N is the number of entries. The application runs on fake services, offscreen.
#include "BenchApp.h"

#include "shell/Top.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace pagebell::bench {
namespace {

void BM_Tick(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    app.Top().Timer1Timer(); // the first tick switches the timer to the minute
    for (auto _ : state) {
        app.Top().Timer1Timer();
    }
    if (app.Top().CountDueEntries() != 0 || !app.launcher.launches.empty()) {
        state.SkipWithError("an entry was due");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CountDueEntries(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.Top().CountDueEntries());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainArrayPass(benchmark::State& state) {
    BenchApp& app = SharedBenchApp(static_cast<int>(state.range(0)));
    const std::vector<double> times = app.DueTimes();
    const double now = app.clock.Now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(times.data());
        int due = 0;
        for (const double time : times) {
            due += time < now ? 1 : 0;
        }
        benchmark::DoNotOptimize(due);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PassManyDue(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<BenchApp>(0);
        app->Top().Timer1Timer(); // the first tick, at the start-up interval
        const double now = app->clock.Now();
        for (int i = 0; i < count; ++i) {
            app->Armed("due " + std::to_string(i), "https://example.com/" + std::to_string(i),
                       now - 1.0 / 1440);
        }
        state.ResumeTiming();
        app->Top().Timer1Timer();
        state.PauseTiming();
        if (app->PopupKeys().size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("not every due entry was listed");
        }
        app.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Tick)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PassManyDue)->Arg(10000)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountDueEntries)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainArrayPass)->Arg(1000)->Arg(10000)->Arg(100000);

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
