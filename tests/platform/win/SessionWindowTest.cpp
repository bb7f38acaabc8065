/*
 * Sends real window messages to a SessionWindow and counts the calls its two callbacks get: one
 * for the end of the session, one for a change of the clock. The fixture starts a single window
 * for the tests on visibility and time changes; the session end tests start a new window for each
 * case. Whoever receives the end callback has to answer with EndHandled or destroy the window,
 * since the sender of WM_ENDSESSION is kept waiting meanwhile. Tests skip themselves where Wine
 * cannot make top-level windows.
 */
#include "platform/win/SessionWindow.h"
#include "CallCounter.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace pagebell {
namespace {

// Wine makes top-level windows only with a display driver; without a display that is its null
// driver, which the prefix must name (HKCU\Software\Wine\Drivers, Graphics=null).
bool TopLevelWindowsMissingUnderWine() {
    static const bool missing = [] {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        // Wine's ntdll exports wine_get_version and Windows' own does not, so on Windows no probe
        // is made and the tests run.
        if (!ntdll || !::GetProcAddress(ntdll, "wine_get_version")) {
            return false;
        }
        const HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                             nullptr, nullptr, nullptr);
        if (!probe) {
            return true;
        }
        ::DestroyWindow(probe);
        return false;
    }();
    return missing;
}

constexpr char kNoWindowsUnderWine[] =
    "Wine cannot make top-level windows here: no display, and no null display driver";

// SendMessage returns once the window has answered, so what a message set off has happened
// by then; counts are still waited for, in case a call went astray to another thread.
struct Told {
    UINT message;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class SessionWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the bodies
        // use window_ without checking it.
        if (TopLevelWindowsMissingUnderWine()) {
            GTEST_SKIP() << kNoWindowsUnderWine;
        }
        window_ = SessionWindow::Start({[this] { TellEnd(); }, changes_.Callback()});
        ASSERT_TRUE(window_);
        ASSERT_TRUE(::IsWindow(window_->Handle()));
    }

    void TellEnd() {
        ends_.Callback()();
        if (endHandledAtOnce_) {
            window_->EndHandled();
        }
    }

    LRESULT Send(const Told& told) {
        return ::SendMessageW(window_->Handle(), told.message, told.wParam, told.lParam);
    }

    CallCounter ends_;
    CallCounter changes_;
    bool endHandledAtOnce_ = true;
    // Declared last so that it is destroyed first: its callbacks use the counters and the flag
    // above.
    std::unique_ptr<SessionWindow> window_;
};

TEST_F(SessionWindowTest, StaysOutOfSight) {
    EXPECT_FALSE(::IsWindowVisible(window_->Handle()));
    // A message-only window would be invisible too, but its parent is not the desktop.
    EXPECT_EQ(::GetAncestor(window_->Handle(), GA_PARENT), ::GetDesktopWindow())
        << "only top-level windows hear broadcasts";
}

TEST_F(SessionWindowTest, ClockSetAndWakingAreToldAsTimeChanges) {
    struct Case {
        const char* what;
        Told told;
        bool timeChange;
    };
    const Case cases[] = {
        {"clock set", {WM_TIMECHANGE}, true},
        {"woke by itself", {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC}, true},
        {"woke for the user", {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND}, true},
        {"going to sleep", {WM_POWERBROADCAST, PBT_APMSUSPEND}, false},
        {"power source changed", {WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE}, false},
    };
    // The total runs 1, 2, 3, 3, 3 over the cases, so a call made for going to sleep or for a
    // power source change shows up as a count above 3.
    int expected = 0;
    for (const Case& c : cases) {
        Send(c.told);
        expected += c.timeChange ? 1 : 0;
        EXPECT_TRUE(changes_.WaitFor(expected)) << c.what;
        EXPECT_EQ(changes_.Count(), expected) << c.what;
    }
    EXPECT_EQ(ends_.Count(), 0);
}

TEST_F(SessionWindowTest, ClockSetIsHeardAsABroadcastToAllWindows) {
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(HWND_BROADCAST, WM_TIMECHANGE, 0, 0, SMTO_ABORTIFHUNG, 10000,
                                      &ignored));
    EXPECT_TRUE(changes_.WaitFor(1));
}

TEST(SessionWindow, SessionEndIsToldOnceWhenItReallyEnds) {
    if (TopLevelWindowsMissingUnderWine()) {
        GTEST_SKIP() << kNoWindowsUnderWine;
    }
    struct Case {
        const char* what;
        std::vector<Told> messages;
        bool ends;
    };
    // Asking alone ends nothing; WM_ENDSESSION counts only when wParam is TRUE. WM_CLOSE counts as
    // an end as well, and an end that follows the first adds no call.
    const Case cases[] = {
        {"asked only", {{WM_QUERYENDSESSION}}, false},
        {"called off", {{WM_QUERYENDSESSION}, {WM_ENDSESSION, FALSE}}, false},
        {"ends", {{WM_QUERYENDSESSION}, {WM_ENDSESSION, TRUE}}, true},
        {"told twice",
         {{WM_QUERYENDSESSION},
          {WM_ENDSESSION, TRUE},
          {WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF},
          {WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF}},
         true},
        {"asked to close", {{WM_CLOSE}}, true},
        {"asked to close, then ends",
         {{WM_CLOSE}, {WM_QUERYENDSESSION}, {WM_ENDSESSION, TRUE}},
         true},
    };
    for (const Case& c : cases) {
        CallCounter ends;
        CallCounter changes;
        // Declared before Start is called because the callback captures it by reference, and after
        // the counters so that they outlive the window.
        std::unique_ptr<SessionWindow> window;
        window = SessionWindow::Start({[&ends, &window] {
                                           ends.Callback()();
                                           window->EndHandled();
                                       },
                                       changes.Callback()});
        ASSERT_TRUE(window) << c.what;
        for (const Told& told : c.messages) {
            const LRESULT answer =
                ::SendMessageW(window->Handle(), told.message, told.wParam, told.lParam);
            if (told.message == WM_QUERYENDSESSION) {
                EXPECT_TRUE(answer) << c.what << ": the session may end";
            }
        }
        // The sends above have returned, so a case without an end is checked at once; only an
        // expected call gets up to 20 seconds.
        EXPECT_EQ(ends.WaitFor(1, std::chrono::milliseconds(c.ends ? 20000 : 0)), c.ends) << c.what;
        EXPECT_EQ(ends.Count(), c.ends ? 1 : 0) << c.what;
        // Still there for the clock after all that.
        ASSERT_TRUE(::IsWindow(window->Handle())) << c.what;
        ::SendMessageW(window->Handle(), WM_TIMECHANGE, 0, 0);
        EXPECT_TRUE(changes.WaitFor(1)) << c.what;
    }
}

TEST(SessionWindow, SessionEndWaitsUntilTheProgramHasEnded) {
    if (TopLevelWindowsMissingUnderWine()) {
        GTEST_SKIP() << kNoWindowsUnderWine;
    }
    struct Case {
        const char* what;
        bool windowGoes; // or the program says it is done and the window stays
    };
    const Case cases[] = {{"done", false}, {"window goes", true}};
    for (const Case& c : cases) {
        CallCounter ends;
        // The callback only counts, so the window stays unanswered until one of the two steps
        // below.
        auto window = SessionWindow::Start({ends.Callback(), [] {}});
        ASSERT_TRUE(window) << c.what;
        const HWND handle = window->Handle();
        // SendMessage blocks until the window answers, so it runs on another thread, with the
        // handle copied beforehand because window may be reset meanwhile.
        std::future<void> answered = std::async(
            std::launch::async, [handle] { ::SendMessageW(handle, WM_ENDSESSION, TRUE, 0); });
        ASSERT_TRUE(ends.WaitFor(1)) << c.what;
        // A wait of zero only asks for the state: timeout means that SendMessage is still blocked
        // though the callback has run.
        EXPECT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
            << c.what << ": answered before the program was done";
        if (c.windowGoes) {
            window.reset();
        } else {
            window->EndHandled();
        }
        EXPECT_EQ(answered.wait_for(SessionWindow::kEndGrace * 4), std::future_status::ready)
            << c.what;
    }
}

} // namespace
} // namespace pagebell
