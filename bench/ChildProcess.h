#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace pagebell::bench {

// A program started with an environment of its own and its standard error in a file; ended
// with SIGTERM (then SIGKILL) when the object goes.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program,
                 const std::map<std::string, std::string>& environment,
                 const std::filesystem::path& errorLog);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // SIGTERM, and SIGKILL if it has not ended within the timeout.
    void Stop(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // How many lines of its standard error hold `text` so far.
    int CountLogLines(const std::string& text) const;

private:
    pid_t pid_ = -1;
    std::filesystem::path errorLog_;
};

// The environment of this process with the given variables set (an empty value removes one).
std::map<std::string, std::string> EnvironmentWith(std::map<std::string, std::string> changes);

} // namespace pagebell::bench
