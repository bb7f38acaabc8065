#pragma once

#include "platform/win/KernelHandle.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace pagebell {

// The copy that holds a data folder listens here for later starts (see HandOverClient.h), on a
// pipe only its own user may open (UserOnlyPipe.h). A client that runs as another user is
// hung up on unanswered. Clients are served one after another on a thread of the server's
// own, which also calls `onShowRequest`, once per request and after answering it: a caller
// with an event loop posts the call there.
class HandOverServer {
public:
    // Empty when the pipe cannot be made, for instance because another process already
    // listens under the folder's name.
    static std::unique_ptr<HandOverServer> Listen(const std::filesystem::path& folder,
                                                  std::function<void()> onShowRequest);
    // Stops listening; a client being served is hung up on.
    ~HandOverServer();
    HandOverServer(const HandOverServer&) = delete;
    HandOverServer& operator=(const HandOverServer&) = delete;

private:
    HandOverServer(KernelHandle pipe, KernelHandle stop, std::function<void()> onShowRequest);
    void ServeUntilStopped();
    bool WaitForClient();
    // True when the client asked to be shown the editor.
    bool ServeClient();

    KernelHandle pipe_;
    KernelHandle stop_;
    std::function<void()> onShowRequest_;
    std::thread thread_;
};

} // namespace pagebell
