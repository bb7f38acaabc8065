#pragma once

#include "shell/AppFixture.h"

#include <memory>

namespace pagebell::bench {

// The whole application on the test suites' fake services, offscreen, with `entries` sample
// entries in its list, every armed one due two days or more after the fake clock's now.
class BenchApp : public test::AppFixture {
public:
    explicit BenchApp(int entries);
    ~BenchApp();

    // The armed entries' due times, in list order, as a plain array.
    std::vector<double> DueTimes();
};

// One application of each size for the whole benchmark program, made when first asked for.
BenchApp& SharedBenchApp(int entries);
// Ends them; before the QApplication goes.
void ReleaseBenchApps();

// Makes the QApplication (offscreen unless QT_QPA_PLATFORM says otherwise) for a benchmark
// program; call it first thing in main.
std::unique_ptr<class QApplication> MakeBenchApplication(int& argc, char** argv);

} // namespace pagebell::bench
