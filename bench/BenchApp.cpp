/*
 * Builds a test application whose list is parsed from generated text, then gives its active
 * entries due times in the future. SharedBenchApp keeps one application per entry count in a
 * function-local static map, so benchmarks asking for the same size share its state.
 */
#include "BenchApp.h"

#include "SampleUrlList.h"

#include "store/ByteStream.h"

#include <QApplication>

#include <map>

namespace pagebell::bench {

BenchApp::BenchApp(int entries) {
    Start();
    const std::string sample = MakeSampleUrlFile(entries);
    ByteReader in(sample, "sample");
    TUrlList& list = *Top().UrlList;
    list.LoadUrls(in);
    const double now = clock.Now();
    for (int i = 0; i < list.Count(); ++i) {
        TUrl* url = list.UrlAt(i);
        if (url->Active() != 0) {
            // Times count in days. Entry 1500 gets now + 2 + 100 + 60/1440, which is 102 days and
            // one hour ahead.
            url->SetNextTime(now + 2 + (i % 700) + (i % 1440) / 1440.0);
        }
    }
}

BenchApp::~BenchApp() = default;

std::vector<double> BenchApp::DueTimes() {
    std::vector<double> times;
    const TUrlList& list = *Top().UrlList;
    for (int i = 0; i < list.Count(); ++i) {
        times.push_back(list.UrlAt(i)->GetNextTime());
    }
    return times;
}

namespace {

std::map<int, std::unique_ptr<BenchApp>>& Apps() {
    static std::map<int, std::unique_ptr<BenchApp>> apps;
    return apps;
}

} // namespace

BenchApp& SharedBenchApp(int entries) {
    // Indexing inserts a null pointer for a new size. If construction throws, the null stays and
    // the next call tries again.
    auto& app = Apps()[entries];
    if (!app) {
        app = std::make_unique<BenchApp>(entries);
    }
    return *app;
}

void ReleaseBenchApps() {
    Apps().clear();
}

std::unique_ptr<QApplication> MakeBenchApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace pagebell::bench
