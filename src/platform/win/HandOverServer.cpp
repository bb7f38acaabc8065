/*
 * Serves later starts on one pipe instance, from a thread that lives as long as the object. Each
 * round waits for a client, reads its line, answers, waits for it to hang up, disconnects the pipe
 * and then calls onShowRequest_. The stop event is passed to the waits for a client and for its
 * reads and writes, so the destructor needs only to set it and join. The callback runs on that
 * same thread and so must not destroy the server, which would join itself.
 */
#include "platform/win/HandOverServer.h"

#include "platform/win/HandOverProtocol.h"
#include "platform/win/InstanceNames.h"
#include "platform/win/PipeIo.h"
#include "platform/win/UserOnlyPipe.h"
#include "platform/win/UserSid.h"

namespace pagebell {

std::unique_ptr<HandOverServer> HandOverServer::Listen(const std::filesystem::path& folder,
                                                       std::function<void()> onShowRequest) {
    const std::wstring name = HandOverPipeName(folder);
    if (name.empty()) {
        return nullptr;
    }
    KernelHandle pipe = CreateUserOnlyPipe(name, true);
    // Manual reset, so it stays set: a stop that ends a read in ServeClient is seen again by the
    // next WaitForClient, which ends the loop.
    KernelHandle stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!pipe || !stop) {
        return nullptr;
    }
    return std::unique_ptr<HandOverServer>(
        new HandOverServer(std::move(pipe), std::move(stop), std::move(onShowRequest)));
}

// The thread uses the other members at once, so thread_ has to stay declared last: members are
// initialised in the order of their declaration.
HandOverServer::HandOverServer(KernelHandle pipe, KernelHandle stop,
                               std::function<void()> onShowRequest)
    : pipe_(std::move(pipe)), stop_(std::move(stop)), onShowRequest_(std::move(onShowRequest)),
      thread_([this] { ServeUntilStopped(); }) {}

HandOverServer::~HandOverServer() {
    ::SetEvent(stop_.Get());
    thread_.join();
}

void HandOverServer::ServeUntilStopped() {
    while (WaitForClient()) {
        const bool asksToShow = ServeClient();
        ::DisconnectNamedPipe(pipe_.Get());
        // The client is let go first and does not wait for the callback; the next client is not
        // served until it returns.
        if (asksToShow && onShowRequest_) {
            onShowRequest_();
        }
    }
}

// False when told to stop, or when the pipe cannot take clients any more.
bool HandOverServer::WaitForClient() {
    const KernelHandle connected(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!connected) {
        return false;
    }
    // Goes round again only when a client left before it was served: the instance has to be
    // disconnected before it can take another.
    for (;;) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = connected.Get();
        ::ResetEvent(connected.Get());
        if (!::ConnectNamedPipe(pipe_.Get(), &overlapped)) {
            const DWORD error = ::GetLastError();
            // The client came before the call. Nothing is pending then and the event is not set,
            // so waiting for it would hang.
            if (error == ERROR_PIPE_CONNECTED) {
                return true;
            }
            if (error == ERROR_NO_DATA) { // came and went already
                ::DisconnectNamedPipe(pipe_.Get());
                continue;
            }
            if (error != ERROR_IO_PENDING) {
                return false;
            }
        }
        const HANDLE wakers[] = {connected.Get(), stop_.Get()};
        DWORD ignored = 0;
        // Before leaving, the pending connect is cancelled and its end awaited, because the system
        // may still write to `overlapped`, which goes with this function.
        if (::WaitForMultipleObjects(2, wakers, FALSE, INFINITE) != WAIT_OBJECT_0) {
            ::CancelIoEx(pipe_.Get(), &overlapped);
            ::GetOverlappedResult(pipe_.Get(), &overlapped, &ignored, TRUE);
            return false;
        }
        if (::GetOverlappedResult(pipe_.Get(), &overlapped, &ignored, FALSE)) {
            return true;
        }
        if (::GetLastError() != ERROR_NO_DATA) {
            return false;
        }
        ::DisconnectNamedPipe(pipe_.Get());
    }
}

bool HandOverServer::ServeClient() {
    ULONG clientId = 0;
    if (!::GetNamedPipeClientProcessId(pipe_.Get(), &clientId) ||
        !ProcessRunsAsCurrentUser(clientId)) {
        return false;
    }
    const Deadline deadline = std::chrono::steady_clock::now() + kClientPatience;
    const std::optional<std::string> line =
        ReadLineBefore(pipe_.Get(), kLineLimit, deadline, stop_.Get());
    // Too late, too long, hung up or stopped: the client gets no answer.
    if (!line) {
        return false;
    }
    // Hung up on only once the client has read the answer: hanging up drops what it has not.
    if (WriteAllBefore(pipe_.Get(), kShownAnswer, deadline, stop_.Get())) {
        WaitForHangUpBefore(pipe_.Get(), deadline, stop_.Get());
    }
    // Decided by the line alone: a client that asked and left without reading the answer still has
    // its request carried out.
    return *line == kShowRequest;
}

} // namespace pagebell
