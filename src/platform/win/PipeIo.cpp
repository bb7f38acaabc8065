/*
 * Reads and writes on a pipe that give up at a deadline or when a stop event is set. Each
 * operation is started overlapped and handed to Finish, which waits for it, cancels it if need be
 * and sorts the result into an IoEnd; the public functions loop over such operations. The pipe
 * must have been opened for overlapped use. Without a stop handle only the deadline ends a wait.
 */
#include "platform/win/PipeIo.h"

#include "platform/win/KernelHandle.h"

#include <algorithm>

namespace pagebell {
namespace {

enum class IoEnd { kDone, kHungUp, kGaveUp, kFailed };

// Windows has several codes for a peer that has gone, depending on the operation and the state of
// the pipe.
bool IsHangUp(DWORD error) {
    return error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED ||
           error == ERROR_NO_DATA;
}

// Waits for one overlapped read or write that `started` began.
IoEnd Finish(HANDLE pipe, BOOL started, OVERLAPPED& overlapped, DWORD& transferred,
             Deadline deadline, HANDLE stop) {
    // An operation that finished at once has set its event too, so it passes through the same
    // wait, which then succeeds even with no time left.
    if (!started) {
        const DWORD error = ::GetLastError();
        if (IsHangUp(error)) {
            return IoEnd::kHungUp;
        }
        if (error != ERROR_IO_PENDING) {
            return IoEnd::kFailed;
        }
    }
    const HANDLE wakers[] = {overlapped.hEvent, stop};
    const DWORD woken =
        ::WaitForMultipleObjects(stop ? 2 : 1, wakers, FALSE, MillisecondsUntil(deadline));
    // Timed out, stopped, or the wait failed. Cancelling only asks: the call that waits for the
    // result makes sure the system is done with the buffer and `overlapped`, which are on the
    // callers' stacks. What was transferred meanwhile does not count.
    if (woken != WAIT_OBJECT_0) {
        ::CancelIoEx(pipe, &overlapped);
        ::GetOverlappedResult(pipe, &overlapped, &transferred, TRUE);
        return IoEnd::kGaveUp;
    }
    if (!::GetOverlappedResult(pipe, &overlapped, &transferred, FALSE)) {
        return IsHangUp(::GetLastError()) ? IoEnd::kHungUp : IoEnd::kFailed;
    }
    return IoEnd::kDone;
}

IoEnd ReadSome(HANDLE pipe, char* into, DWORD size, DWORD& got, Deadline deadline, HANDLE stop) {
    const KernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) {
        return IoEnd::kFailed;
    }
    OVERLAPPED overlapped{};
    overlapped.hEvent = done.Get();
    got = 0;
    const BOOL started = ::ReadFile(pipe, into, size, nullptr, &overlapped);
    return Finish(pipe, started, overlapped, got, deadline, stop);
}

// Reads and writes that finish at once never wait, so a peer that keeps talking is stopped
// here.
bool TimeLeft(Deadline deadline) {
    return std::chrono::steady_clock::now() < deadline;
}

} // namespace

DWORD MillisecondsUntil(Deadline deadline) {
    // Rounded up, so 0 means that the deadline has passed: 0.4 ms left gives 1, not 0.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return 0;
    }
    // INFINITE itself would mean a wait without end, so a far deadline stops one short of it.
    return static_cast<DWORD>(std::min<long long>(left.count(), INFINITE - 1));
}

bool WriteAllBefore(HANDLE pipe, std::string_view bytes, Deadline deadline, HANDLE stop) {
    const KernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) {
        return false;
    }
    while (!bytes.empty()) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = done.Get();
        ::ResetEvent(done.Get());
        DWORD written = 0;
        const BOOL started =
            ::WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &overlapped);
        if (Finish(pipe, started, overlapped, written, deadline, stop) != IoEnd::kDone) {
            return false;
        }
        // A write may take only part of the bytes; the rest goes out in the next round, under the
        // same deadline.
        bytes.remove_prefix(written);
        if (!bytes.empty() && !TimeLeft(deadline)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadLineBefore(HANDLE pipe, std::size_t limit, Deadline deadline,
                                          HANDLE stop) {
    std::string line;
    while (line.size() < limit) {
        char buffer[64];
        // Never reads past the limit: with a limit of 64 and 10 bytes held, at most 54 more.
        const DWORD room = static_cast<DWORD>(std::min(sizeof buffer, limit - line.size()));
        DWORD got = 0;
        if (ReadSome(pipe, buffer, room, got, deadline, stop) != IoEnd::kDone) {
            return std::nullopt;
        }
        line.append(buffer, got);
        const std::size_t end = line.find('\n');
        if (end != std::string::npos) {
            // Keeps the line break and drops what came after it: "show\nxy" gives "show\n". The
            // dropped bytes are gone from the pipe, so this suits one line per client.
            line.resize(end + 1);
            return line;
        }
    }
    // The limit was reached without a line break.
    return std::nullopt;
}

bool WaitForHangUpBefore(HANDLE pipe, Deadline deadline, HANDLE stop) {
    for (;;) {
        char buffer[64];
        DWORD got = 0;
        switch (ReadSome(pipe, buffer, sizeof buffer, got, deadline, stop)) {
        // What the peer still sends is thrown away; reading goes on only because a read is what
        // reports the hang-up.
        case IoEnd::kDone:
            if (!TimeLeft(deadline)) {
                return false;
            }
            continue;
        case IoEnd::kHungUp:
            return true;
        case IoEnd::kGaveUp:
        case IoEnd::kFailed:
            return false;
        }
    }
}

} // namespace pagebell
