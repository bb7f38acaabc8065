/*
 * Passes session end, close requests, clock changes and wake-ups from a hidden window to two
 * callbacks. Start runs the window on a new thread and waits until Run reports its handle, or null
 * on failure. Receive finds its object through the window's user data and calls back on that
 * thread. The event endHandled_ links the two sides: WM_ENDSESSION waits on it, while EndHandled
 * or the destructor sets it.
 */
#include "platform/win/SessionWindow.h"

#include <future>

namespace pagebell {
namespace {

constexpr wchar_t kClassName[] = L"PagebellSessionWindow";
// Ends the window's thread; WM_CLOSE is somebody asking the program to close.
constexpr UINT kQuit = WM_APP + 1;

bool RegisterWindowClass(WNDPROC receive) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = receive;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

std::unique_ptr<SessionWindow> SessionWindow::Start(Callbacks callbacks) {
    std::unique_ptr<SessionWindow> window(new SessionWindow(std::move(callbacks)));
    if (!window->endHandled_) {
        return nullptr;
    }
    std::promise<HWND> made;
    std::future<HWND> madeWindow = made.get_future();
    window->thread_ = std::thread([self = window.get(), made = std::move(made)]() mutable {
        self->Run([&made](HWND handle) { made.set_value(handle); });
    });
    window->window_ = madeWindow.get();
    // Run makes no message loop after a null handle, so the join is short. It also leaves thread_
    // not joinable, so the destructor posts nothing.
    if (!window->window_) {
        window->thread_.join();
        return nullptr;
    }
    return window;
}

// The event is manual-reset: once set it stays set, so an EndHandled that comes before
// WM_ENDSESSION lets that message be answered at once.
SessionWindow::SessionWindow(Callbacks callbacks)
    : callbacks_(std::move(callbacks)), endHandled_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
}

SessionWindow::~SessionWindow() {
    if (thread_.joinable()) {
        // Must come before the join: the window's thread may be waiting in WM_ENDSESSION and reads
        // kQuit only after that wait ends.
        EndHandled();
        ::PostMessageW(window_, kQuit, 0, 0);
        thread_.join();
    }
}

void SessionWindow::EndHandled() {
    ::SetEvent(endHandled_.Get());
}

void SessionWindow::Run(std::function<void(HWND)> made) {
    HWND window = nullptr;
    if (RegisterWindowClass(&SessionWindow::Receive)) {
        window = ::CreateWindowExW(0, kClassName, L"Pagebell", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), this);
    }
    // Reported on failure too, since Start blocks on it, and before the loop, which runs as long
    // as the window does.
    made(window);
    if (!window) {
        return;
    }
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

LRESULT CALLBACK SessionWindow::Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object arrives as the last argument of CreateWindowExW. Messages sent before this one
    // find no object and get the default handling.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<SessionWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_QUERYENDSESSION:
        return TRUE; // nothing here needs the user before the session ends
    case WM_ENDSESSION:
        // wParam is zero when the ending was called off; then nobody is told.
        if (wParam) {
            self->TellEnd();
            ::WaitForSingleObject(self->endHandled_.Get(), static_cast<DWORD>(kEndGrace.count()));
        }
        return 0;
    // Not handed to DefWindowProcW, which would destroy the window.
    case WM_CLOSE:
        self->TellEnd();
        return 0;
    case WM_TIMECHANGE:
        if (self->callbacks_.onTimeChange) {
            self->callbacks_.onTimeChange();
        }
        return 0;
    case WM_POWERBROADCAST:
        if ((wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND) &&
            self->callbacks_.onTimeChange) {
            self->callbacks_.onTimeChange();
        }
        return TRUE;
    case kQuit:
        ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void SessionWindow::TellEnd() {
    // WM_CLOSE and WM_ENDSESSION may both come; the first one calls back, and a later
    // WM_ENDSESSION still waits for the event.
    if (!endTold_) {
        endTold_ = true;
        if (callbacks_.onSessionEnd) {
            callbacks_.onSessionEnd();
        }
    }
}

} // namespace pagebell
