#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <filesystem>

namespace pagebell {

// One run of the helper pagebell-open (platform/linux/opener/OpenerProtocol.h), waited for
// with a bound: the helper is killed when it takes longer.
struct OpenerRun {
    enum class End { kExited, kCrashed, kTimedOut, kNotStarted };
    End end = End::kNotStarted;
    int exitCode = -1;
    // What the helper reported on its standard output, however it ended.
    QByteArray report;
    // Why it did not start, in the system's words.
    QString problem;
};

OpenerRun RunOpener(const std::filesystem::path& opener, const QStringList& arguments,
                    std::chrono::milliseconds timeout);

// The helper that came with the running program: beside it, as in a build folder or an
// unpacked copy, or where `cmake --install` puts it. The first place when it is in neither.
std::filesystem::path InstalledOpener();

} // namespace pagebell
