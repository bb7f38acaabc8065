// Saving and loading url.dat, each next to the plain file I/O of the same bytes:
//   BM_SaveUrlFile/N   vs BM_RawAtomicWrite/N   (temporary file, fsync, rename, fsync folder)
//                      and BM_RawWrite/N        (rewrite in place, no fsync)
//   BM_LoadUrlFileFreshHeap/N vs BM_RawReadFreshHeap/N   (open and read the whole file, every
//                      time into memory the process has not touched yet, as at start-up)
//   BM_LoadUrlFile/N   vs BM_RawRead/N          (the same in a process that keeps its freed
//                      memory: the cost of the code itself)
//   BM_SaveUrls/N, BM_LoadUrls/N: without the file, to split the format's work from the I/O.
// N is the number of entries. Times are wall-clock: fsync waits for the disk, not the CPU.
// A loaded list is freed outside the timing.
//
// The saves run first and under the allocator's defaults, as in the running program; the
// steady-state loads then switch the allocator to keeping freed memory, which cannot be
// undone. Keep that order when adding benchmarks, and run without random interleaving.

#include "HeapRegime.h"
#include "RawFileIo.h"
#include "SampleUrlList.h"
#include "ScratchFolder.h"

#include "store/ByteStream.h"
#include "store/Clock.h"
#include "store/FileIo.h"
#include "store/Url.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace pagebell {
namespace {

const std::string& SampleFile(int count) {
    static std::map<int, std::string> files;
    auto [at, added] = files.try_emplace(count);
    if (added) {
        at->second = MakeSampleUrlFile(count);
    }
    return at->second;
}

std::unique_ptr<TUrlList> ListFrom(const std::string& bytes, const Clock& clock) {
    auto list = std::make_unique<TUrlList>(clock);
    ByteReader in(bytes, "url.dat");
    list->LoadUrls(in);
    return list;
}

void Report(benchmark::State& state, std::size_t fileBytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fileBytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
}

enum class Heap { kKeepFreed, kFresh };

void AfterIteration(benchmark::State& state, Heap regime, auto release) {
    state.PauseTiming();
    release();
    if (regime == Heap::kFresh) {
        heap::ReturnFreedMemory();
    }
    state.ResumeTiming();
}

void KeepFreedMemoryIf(Heap regime) {
    if (regime == Heap::kKeepFreed) {
        heap::KeepFreedMemory();
    }
}

void LoadUrlFileLoop(benchmark::State& state, Heap regime) {
    KeepFreedMemoryIf(regime);
    const int count = static_cast<int>(state.range(0));
    const std::string& bytes = SampleFile(count);
    ScratchFolder folder;
    const auto path = folder.Path() / "url.dat";
    raw::WriteFile(path, bytes);
    const FakeClock clock(45000.5);
    for (auto _ : state) {
        auto list = std::make_unique<TUrlList>(clock);
        list->LoadUrlFile(path);
        benchmark::DoNotOptimize(list.get());
        benchmark::ClobberMemory();
        AfterIteration(state, regime, [&] {
            if (list->Count() != count) {
                state.SkipWithError("wrong number of entries loaded");
            }
            list.reset();
        });
    }
    Report(state, bytes.size());
}

void RawReadLoop(benchmark::State& state, Heap regime) {
    KeepFreedMemoryIf(regime);
    const std::string& bytes = SampleFile(static_cast<int>(state.range(0)));
    ScratchFolder folder;
    const auto path = folder.Path() / "url.dat";
    raw::WriteFile(path, bytes);
    for (auto _ : state) {
        auto buffer = raw::ReadFile(path, bytes.size());
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
        if (regime == Heap::kFresh) {
            AfterIteration(state, regime, [&] { buffer.reset(); });
        }
    }
    Report(state, bytes.size());
}

void BM_LoadUrlFile(benchmark::State& state) {
    LoadUrlFileLoop(state, Heap::kKeepFreed);
}

void BM_RawRead(benchmark::State& state) {
    RawReadLoop(state, Heap::kKeepFreed);
}

void BM_LoadUrlFileFreshHeap(benchmark::State& state) {
    LoadUrlFileLoop(state, Heap::kFresh);
}

void BM_RawReadFreshHeap(benchmark::State& state) {
    RawReadLoop(state, Heap::kFresh);
}

void BM_LoadUrls(benchmark::State& state) {
    heap::KeepFreedMemory();
    const int count = static_cast<int>(state.range(0));
    const std::string& bytes = SampleFile(count);
    const FakeClock clock(45000.5);
    for (auto _ : state) {
        auto list = std::make_unique<TUrlList>(clock);
        ByteReader in(bytes, "url.dat");
        list->LoadUrls(in);
        benchmark::DoNotOptimize(list.get());
        benchmark::ClobberMemory();
        AfterIteration(state, Heap::kKeepFreed, [&] { list.reset(); });
    }
    Report(state, bytes.size());
}

void BM_SaveUrlFile(benchmark::State& state) {
    const std::string& bytes = SampleFile(static_cast<int>(state.range(0)));
    const FakeClock clock(45000.5);
    const auto list = ListFrom(bytes, clock);
    ScratchFolder folder;
    const auto path = folder.Path() / "url.dat";
    for (auto _ : state) {
        list->SaveUrlFile(path);
    }
    if (ReadWholeFile(path) != bytes) {
        state.SkipWithError("saved file differs from the sample");
    }
    Report(state, bytes.size());
}

void BM_RawAtomicWrite(benchmark::State& state) {
    const std::string& bytes = SampleFile(static_cast<int>(state.range(0)));
    ScratchFolder folder;
    const auto path = folder.Path() / "url.dat";
    for (auto _ : state) {
        raw::WriteFileAtomically(path, bytes);
    }
    Report(state, bytes.size());
}

void BM_RawWrite(benchmark::State& state) {
    const std::string& bytes = SampleFile(static_cast<int>(state.range(0)));
    ScratchFolder folder;
    const auto path = folder.Path() / "url.dat";
    for (auto _ : state) {
        raw::WriteFile(path, bytes);
    }
    Report(state, bytes.size());
}

void BM_SaveUrls(benchmark::State& state) {
    const std::string& bytes = SampleFile(static_cast<int>(state.range(0)));
    const FakeClock clock(45000.5);
    const auto list = ListFrom(bytes, clock);
    for (auto _ : state) {
        ByteWriter out;
        list->SaveUrls(out);
        benchmark::DoNotOptimize(out.Bytes().data());
        benchmark::ClobberMemory();
    }
    Report(state, bytes.size());
}

void EntryCounts(benchmark::internal::Benchmark* bench) {
    bench->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SaveUrlFile)->Apply(EntryCounts);
BENCHMARK(BM_RawAtomicWrite)->Apply(EntryCounts);
BENCHMARK(BM_RawWrite)->Apply(EntryCounts);
BENCHMARK(BM_SaveUrls)->Apply(EntryCounts);
BENCHMARK(BM_LoadUrlFileFreshHeap)->Apply(EntryCounts);
BENCHMARK(BM_RawReadFreshHeap)->Apply(EntryCounts);
BENCHMARK(BM_LoadUrlFile)->Apply(EntryCounts);
BENCHMARK(BM_RawRead)->Apply(EntryCounts);
BENCHMARK(BM_LoadUrls)->Apply(EntryCounts);

} // namespace
} // namespace pagebell
