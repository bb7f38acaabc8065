/*
 * Takes snapshots of a process from Linux's /proc: one record per thread, plus current and peak
 * resident memory. Callers take two snapshots and ask the later one for the difference, which is
 * matched thread by thread on tid.
 */
#include "ProcessStats.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace pagebell::bench {
namespace {

std::uint64_t StatusField(const std::filesystem::path& status, const std::string& name) {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);) {
        // The name must start the line and end at the colon; otherwise "voluntary_ctxt_switches"
        // would also match inside "nonvoluntary_ctxt_switches". A missing field reads as 0.
        if (line.rfind(name + ":", 0) == 0) {
            std::istringstream value(line.substr(name.size() + 1));
            std::uint64_t number = 0;
            value >> number;
            return number;
        }
    }
    return 0;
}

} // namespace

std::uint64_t ProcessStats::CpuNsSince(const ProcessStats& before) const {
    std::uint64_t sum = 0;
    for (const ThreadStats& thread : threads) {
        // A thread absent from the earlier snapshot counts from zero. With one thread going from 5
        // to 8 and a new one at 4, the sum is 3 + 4 = 7. Threads that ended in between add
        // nothing.
        sum += thread.cpuNs - before.Thread(thread.tid).cpuNs;
    }
    return sum;
}

std::uint64_t ProcessStats::VoluntarySwitchesSince(const ProcessStats& before) const {
    std::uint64_t sum = 0;
    for (const ThreadStats& thread : threads) {
        sum += thread.voluntarySwitches - before.Thread(thread.tid).voluntarySwitches;
    }
    return sum;
}

ThreadStats ProcessStats::Thread(int tid) const {
    for (const ThreadStats& thread : threads) {
        if (thread.tid == tid) {
            return thread;
        }
    }
    return {};
}

ProcessStats ReadProcessStats(pid_t pid) {
    ProcessStats stats;
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    std::error_code error;
    // With the error argument, a process that has already gone yields an empty range instead of an
    // exception.
    for (const auto& task : std::filesystem::directory_iterator(process / "task", error)) {
        ThreadStats thread;
        thread.tid = std::stoi(task.path().filename().string());
        std::ifstream(task.path() / "comm") >> thread.name;
        // The first number in schedstat is the time spent on the processor, in nanoseconds.
        std::ifstream(task.path() / "schedstat") >> thread.cpuNs;
        thread.voluntarySwitches = StatusField(task.path() / "status", "voluntary_ctxt_switches");
        thread.involuntarySwitches =
            StatusField(task.path() / "status", "nonvoluntary_ctxt_switches");
        stats.threads.push_back(thread);
    }
    stats.rssKiB = StatusField(process / "status", "VmRSS");
    stats.peakRssKiB = StatusField(process / "status", "VmHWM");
    return stats;
}

} // namespace pagebell::bench
