#include "platform/win/HandOverClient.h"

#include "platform/win/HandOverProtocol.h"
#include "platform/win/InstanceNames.h"
#include "platform/win/KernelHandle.h"
#include "platform/win/PipeIo.h"
#include "platform/win/UserSid.h"

namespace pagebell {
namespace {

// The server may impersonate us no further than to learn who we are.
constexpr DWORD kOpenFlags = FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION;

// How often a start asks again for a pipe that the one instance has not made yet.
constexpr DWORD kNoPipeYetRetryMs = 20;

// Waits, while the one instance serves another client or, started a moment before, has not
// made its pipe yet, until the deadline.
KernelHandle OpenPipe(const std::wstring& name, Deadline deadline) {
    for (;;) {
        KernelHandle pipe(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, kOpenFlags, nullptr));
        if (pipe) {
            return pipe;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            if (MillisecondsUntil(deadline) == 0) {
                return {};
            }
            ::Sleep(kNoPipeYetRetryMs);
            continue;
        }
        if (error != ERROR_PIPE_BUSY) {
            return pipe;
        }
        const DWORD left = MillisecondsUntil(deadline);
        if (left == 0) { // 0 would be the pipe's default wait instead of none
            return {};
        }
        ::WaitNamedPipeW(name.c_str(), left);
        if (MillisecondsUntil(deadline) == 0) {
            return {};
        }
    }
}

} // namespace

HandOverAnswer AskHolderToShow(const std::filesystem::path& folder,
                               std::chrono::milliseconds timeout) {
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    const std::wstring name = HandOverPipeName(folder);
    if (name.empty()) {
        return HandOverAnswer::kNoAnswer;
    }
    const KernelHandle pipe = OpenPipe(name, deadline);
    ULONG serverId = 0;
    if (!pipe || !::GetNamedPipeServerProcessId(pipe.Get(), &serverId) ||
        !ProcessRunsAsCurrentUser(serverId)) {
        return HandOverAnswer::kNoAnswer;
    }
    if (!WriteAllBefore(pipe.Get(), kShowRequest, deadline)) {
        return HandOverAnswer::kNoAnswer;
    }
    const std::optional<std::string> answer = ReadLineBefore(pipe.Get(), kLineLimit, deadline);
    // The line comes with its line break, which kShownAnswer has too.
    return answer && *answer == kShownAnswer ? HandOverAnswer::kShown : HandOverAnswer::kNoAnswer;
}

} // namespace pagebell
