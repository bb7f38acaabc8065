#pragma once

#include "platform/win/KernelHandle.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <windows.h>

namespace pagebell {

// A hidden top-level window on a thread of its own, for what Windows tells the top-level
// windows of every program (a message-only window would hear none of it):
// - the session ends (WM_ENDSESSION after a WM_QUERYENDSESSION that was not called off), or
//   the program is asked to close (WM_CLOSE, as from taskkill): `onSessionEnd`, once;
// - the clock was set (WM_TIMECHANGE) or the machine woke (WM_POWERBROADCAST, resumed):
//   `onTimeChange`, each time.
// Both run on the window's thread: a caller with an event loop posts them there.
class SessionWindow {
public:
    struct Callbacks {
        std::function<void()> onSessionEnd;
        std::function<void()> onTimeChange;
    };
    // Windows may end the process as soon as WM_ENDSESSION is answered, so the answer waits
    // until EndHandled() is called or the window goes, but no longer than this.
    static constexpr std::chrono::milliseconds kEndGrace{4000};

    // Empty when the window cannot be made.
    static std::unique_ptr<SessionWindow> Start(Callbacks callbacks);
    ~SessionWindow();
    SessionWindow(const SessionWindow&) = delete;
    SessionWindow& operator=(const SessionWindow&) = delete;

    // The program has done what it does before it ends: the session may end now.
    void EndHandled();
    HWND Handle() const { return window_; }

private:
    explicit SessionWindow(Callbacks callbacks);
    void Run(std::function<void(HWND)> made);
    static LRESULT CALLBACK Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void TellEnd();

    Callbacks callbacks_;
    KernelHandle endHandled_;
    bool endTold_ = false; // on the window's thread only
    HWND window_ = nullptr;
    std::thread thread_;
};

} // namespace pagebell
