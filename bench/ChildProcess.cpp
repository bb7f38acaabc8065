/*
 * Starts a program through posix_spawn and tracks it by pid_, which is -1 once there is no child
 * left to wait for. Running both tests and reaps the child, and Stop builds on it to end the
 * process politely, then by force. EnvironmentWith supplies a full environment for the
 * constructor, and CountLogLines rereads the file that receives the child's standard error.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace pagebell::bench {

std::map<std::string, std::string> EnvironmentWith(std::map<std::string, std::string> changes) {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Only the first equals sign separates name from value: "A=b=c" gives "A" and "b=c".
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) {
            environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (auto& [name, value] : changes) {
        if (value.empty()) {
            environment.erase(name);
        } else {
            environment[name] = value;
        }
    }
    return environment;
}

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::map<std::string, std::string>& environment,
                           const std::filesystem::path& errorLog)
    : errorLog_(errorLog) {
    std::vector<std::string> texts;
    for (const auto& [name, value] : environment) {
        texts.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    // These pointers refer into the strings, so texts must be complete first; growing it
    // afterwards could move them and leave envp dangling.
    for (std::string& text : texts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorLog.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    const int error = ::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error code instead of setting errno.
    if (error != 0) {
        pid_ = -1;
        throw std::system_error(error, std::generic_category(), "posix_spawn " + path);
    }
}

ChildProcess::~ChildProcess() {
    Stop();
}

bool ChildProcess::Running() {
    if (pid_ < 0) {
        return false;
    }
    int status = 0;
    // A successful wait reaps the child and frees its pid for reuse, so pid_ is cleared at once to
    // keep a later signal from reaching an unrelated process.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

void ChildProcess::Stop(std::chrono::milliseconds timeout) {
    if (!Running()) {
        return;
    }
    ::kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Each Running call also reaps, so a child that ends early cuts the wait short within about 5
    // ms.
    while (Running() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (Running()) {
        ::kill(pid_, SIGKILL);
        // SIGKILL can't be caught, so this wait blocks only until the kernel ends the child,
        // leaving no zombie.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

int ChildProcess::CountLogLines(const std::string& text) const {
    std::ifstream in(errorLog_);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

} // namespace pagebell::bench
