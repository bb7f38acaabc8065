#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pagebell::bench {

// One thread of a process as /proc tells it.
struct ThreadStats {
    int tid = 0;
    std::string name;
    std::uint64_t cpuNs = 0;               // time on a CPU (schedstat), user and system together
    std::uint64_t voluntarySwitches = 0;   // the thread went to sleep: each is one wake-up later
    std::uint64_t involuntarySwitches = 0; // preempted while it wanted to run
};

struct ProcessStats {
    std::vector<ThreadStats> threads;
    std::uint64_t rssKiB = 0;
    std::uint64_t peakRssKiB = 0;

    // Since `before`, thread by thread: a thread that ended meanwhile is not counted, one that
    // started meanwhile is counted whole.
    std::uint64_t CpuNsSince(const ProcessStats& before) const;
    std::uint64_t VoluntarySwitchesSince(const ProcessStats& before) const;
    // The thread of that id; an empty one when it is gone.
    ThreadStats Thread(int tid) const;
};

// Reads /proc/<pid>; empty threads when the process is gone.
ProcessStats ReadProcessStats(pid_t pid);

} // namespace pagebell::bench
