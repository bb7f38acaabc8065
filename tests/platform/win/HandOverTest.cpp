/*
 * Tests how a later start on a data folder reaches the one that holds it: the asker sends a line
 * over a named pipe, and the holder answers and calls its callback. Some tests run the real server
 * and asker against each other. Others replace one side: OpenAsClient speaks raw bytes to the real
 * server, and ScriptedHolder gives the real asker a fixed answer. The pipe's name is derived from
 * the folder, so a ScratchFolder per test keeps their pipes apart. Callbacks are counted by a
 * CallCounter, which has to outlive the server that calls it.
 */
#include "CallCounter.h"
#include "ScratchFolder.h"
#include "platform/win/HandOverClient.h"
#include "platform/win/HandOverServer.h"
#include "platform/win/InstanceNames.h"
#include "platform/win/PipeIo.h"
#include "platform/win/UserSid.h"
#include "platform/win/WideText.h"

#include <aclapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace pagebell {
namespace {

using std::chrono::milliseconds;

// An upper bound for steps that should succeed: they return as soon as they are done, so only a
// failing run waits this long.
constexpr milliseconds kPatience{10000};
// For askers that are to get no answer: they wait all of it.
constexpr milliseconds kShortTimeout{500};

// A fixed point on the steady clock, so that repeated waits against it share one budget instead of
// each starting afresh.
Deadline After(milliseconds wait) {
    return std::chrono::steady_clock::now() + wait;
}

// A client of the folder's pipe that speaks for itself, as another program could.
KernelHandle OpenAsClient(const std::filesystem::path& folder, DWORD access) {
    const std::wstring name = HandOverPipeName(folder);
    const Deadline deadline = After(kPatience);
    for (;;) {
        KernelHandle pipe(::CreateFileW(name.c_str(), access, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OVERLAPPED, nullptr));
        // Only a busy pipe is worth another try. With any other error, such as no pipe of that
        // name, the empty handle goes back at once, as it does when the time is up. The result of
        // the wait below is not looked at, since another client may take the pipe before the next
        // open: the loop simply tries again.
        if (pipe || ::GetLastError() != ERROR_PIPE_BUSY || MillisecondsUntil(deadline) == 0) {
            return pipe;
        }
        ::WaitNamedPipeW(name.c_str(), MillisecondsUntil(deadline));
    }
}

TEST(HandOver, LaterStartIsAnsweredAndTheHolderCalledEachTime) {
    ScratchFolder data;
    // Declared before the server and so destroyed after it: the callback holds a pointer to the
    // counter.
    CallCounter shows;
    const auto server = HandOverServer::Listen(data.Path(), shows.Callback());
    ASSERT_TRUE(server);

    EXPECT_EQ(AskHolderToShow(data.Path(), kPatience), HandOverAnswer::kShown);
    // Waits rather than reads the count, so the test does not depend on the callback having run by
    // the time the answer arrives.
    EXPECT_TRUE(shows.WaitFor(1));
    EXPECT_EQ(AskHolderToShow(data.Path(), kPatience), HandOverAnswer::kShown);
    EXPECT_TRUE(shows.WaitFor(2));
    EXPECT_EQ(shows.Count(), 2);
}

// Two starts a moment apart: the first holds the folder but has not made its pipe yet when
// the second asks. The second waits for it rather than finding nobody.
TEST(HandOver, LaterStartWaitsForAHolderThatIsStillStarting) {
    ScratchFolder data;
    CallCounter shows;
    std::unique_ptr<HandOverServer> server;
    std::thread holder([&] {
        std::this_thread::sleep_for(milliseconds(300));
        server = HandOverServer::Listen(data.Path(), shows.Callback());
    });
    const HandOverAnswer answer = AskHolderToShow(data.Path(), kPatience);
    // Joined before `server` is read, as the thread writes it, and before the ASSERT, which could
    // otherwise return with the thread still joinable and end the program.
    holder.join();
    ASSERT_TRUE(server);
    EXPECT_EQ(answer, HandOverAnswer::kShown);
    EXPECT_TRUE(shows.WaitFor(1));
}

TEST(HandOver, OneListenerPerFolderUntilItGoes) {
    ScratchFolder data;
    ScratchFolder other;
    auto first = HandOverServer::Listen(data.Path(), [] {});
    ASSERT_TRUE(first);
    EXPECT_FALSE(HandOverServer::Listen(data.Path(), [] {}));
    EXPECT_TRUE(HandOverServer::Listen(other.Path(), [] {}));

    // With the first listener gone the folder must be as if never held: an asker finds nobody, and
    // a new listener can take the name.
    first.reset();
    EXPECT_EQ(AskHolderToShow(data.Path(), kShortTimeout), HandOverAnswer::kNoAnswer);
    CallCounter shows;
    const auto second = HandOverServer::Listen(data.Path(), shows.Callback());
    ASSERT_TRUE(second);
    EXPECT_EQ(AskHolderToShow(data.Path(), kPatience), HandOverAnswer::kShown);
    EXPECT_TRUE(shows.WaitFor(1));
}

struct Exchange {
    const char* what;
    std::string words;
    bool waitsForAnswer; // or hangs up once it has spoken
    std::string answer;  // "" for none
    // How many callback calls this exchange adds to the total.
    int shows;
};

TEST(HandOver, OnlyTheRequestShowsAndAnyLineIsAnswered) {
    const Exchange exchanges[] = {
        {"the request", "show\n", true, "shown\n", 1},
        {"other words", "open C:\\Windows\\System32\\cmd.exe\n", true, "shown\n", 0},
        {"the request said twice in one line", "show show\n", true, "shown\n", 0},
        {"a line too long", std::string(500, 's'), true, "", 0},
        {"half a request, then gone", "sho", false, "", 0},
        {"nothing, then gone", "", false, "", 0},
    };
    ScratchFolder data;
    CallCounter shows;
    const auto server = HandOverServer::Listen(data.Path(), shows.Callback());
    ASSERT_TRUE(server);
    int expectedShows = 0;
    for (const Exchange& e : exchanges) {
        // Closed at the end of each round, which is the hanging up of the rows that do not wait.
        // The server may still be busy with the client before, hence the retries in OpenAsClient.
        const KernelHandle pipe = OpenAsClient(data.Path(), GENERIC_READ | GENERIC_WRITE);
        ASSERT_TRUE(pipe) << e.what;
        WriteAllBefore(pipe.Get(), e.words, After(kPatience));
        if (e.waitsForAnswer) {
            // No line at all becomes "", so the row for the overlong line passes only when nothing
            // came back.
            EXPECT_EQ(ReadLineBefore(pipe.Get(), 64, After(kPatience)).value_or(""), e.answer)
                << e.what;
        }
        expectedShows += e.shows;
    }
    // Served one after another: once this request has shown, all before it are done.
    EXPECT_EQ(AskHolderToShow(data.Path(), kPatience), HandOverAnswer::kShown);
    // The table adds up to 1 and the request above makes it 2. WaitFor is also content with more
    // calls than that, so the exact count is checked after it.
    ASSERT_TRUE(shows.WaitFor(expectedShows + 1));
    EXPECT_EQ(shows.Count(), expectedShows + 1);
}

TEST(HandOver, ListenerStopsWhileAClientSaysNothing) {
    ScratchFolder data;
    CallCounter shows;
    auto server = HandOverServer::Listen(data.Path(), shows.Callback());
    ASSERT_TRUE(server);
    const KernelHandle silent = OpenAsClient(data.Path(), GENERIC_READ | GENERIC_WRITE);
    ASSERT_TRUE(silent);
    // Has to return although the client stays connected and silent: this thread holds the client's
    // end, so a server that waited for it to speak or hang up would delay the test.
    server.reset();
    EXPECT_FALSE(ReadLineBefore(silent.Get(), 64, After(kPatience))) << "answered nothing";
    EXPECT_EQ(shows.Count(), 0);
}

// A pipe under the folder's name whose server says what it is told to, or nothing.
class ScriptedHolder {
public:
    // The pipe exists once the constructor returns, so an asker started afterwards finds it. The
    // thread starts in the body, when all the members that Serve uses are initialised.
    ScriptedHolder(const std::filesystem::path& folder, std::string answer)
        : pipe_(::CreateNamedPipeW(HandOverPipeName(folder).c_str(), PIPE_ACCESS_DUPLEX,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 256, 256, 0,
                                   nullptr)),
          answer_(std::move(answer)) {
        if (pipe_) {
            thread_ = std::thread([this] { Serve(); });
        }
    }
    // Heard may have joined already, hence the check. The join waits for Serve, which needs a
    // client to connect and hang up.
    ~ScriptedHolder() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool Listening() const { return static_cast<bool>(pipe_); }
    // What the client said, once it has hung up.
    std::string Heard() {
        // After the join the thread no longer writes `heard_`, so it can be read without a lock.
        if (thread_.joinable()) {
            thread_.join();
        }
        return heard_;
    }

private:
    // Blocking calls: the client hangs up at the latest when its time-out is over.
    void Serve() {
        // A client that connects between the making of the pipe and this call makes it fail with
        // ERROR_PIPE_CONNECTED, which is as good as success.
        if (!::ConnectNamedPipe(pipe_.Get(), nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) {
            return;
        }
        char buffer[64];
        DWORD got = 0;
        if (::ReadFile(pipe_.Get(), buffer, sizeof buffer, &got, nullptr)) {
            heard_.assign(buffer, got);
        }
        DWORD written = 0;
        if (!answer_.empty()) {
            ::WriteFile(pipe_.Get(), answer_.data(), static_cast<DWORD>(answer_.size()), &written,
                        nullptr);
        }
        // Reads on until the client closes its end and ReadFile fails, so a join comes back only
        // once the client has gone.
        while (::ReadFile(pipe_.Get(), buffer, sizeof buffer, &got, nullptr)) {
        }
    }

    KernelHandle pipe_;
    std::string answer_;
    std::string heard_;
    std::thread thread_;
};

TEST(HandOver, AskerTakesOnlyTheAnswerAsShown) {
    struct Case {
        const char* what;
        std::string answer;
        HandOverAnswer expected;
    };
    const Case cases[] = {
        {"the answer", "shown\n", HandOverAnswer::kShown},
        {"silence", "", HandOverAnswer::kNoAnswer},
        {"other words", "busy\n", HandOverAnswer::kNoAnswer},
        {"the answer without its line end", "shown", HandOverAnswer::kNoAnswer},
    };
    for (const Case& c : cases) {
        ScratchFolder data;
        ScriptedHolder holder(data.Path(), c.answer);
        ASSERT_TRUE(holder.Listening()) << c.what;
        const milliseconds timeout =
            c.expected == HandOverAnswer::kShown ? kPatience : kShortTimeout;
        EXPECT_EQ(AskHolderToShow(data.Path(), timeout), c.expected) << c.what;
        // The request is the same whatever the holder answers.
        EXPECT_EQ(holder.Heard(), "show\n") << c.what;
    }
}

TEST(HandOver, NoHolderOrABusyOneIsNoAnswer) {
    ScratchFolder data;
    EXPECT_EQ(AskHolderToShow(data.Path(), kShortTimeout), HandOverAnswer::kNoAnswer);

    // The one instance of the pipe is taken by a client that says nothing; the holder waits
    // longer for it than the asker waits.
    CallCounter shows;
    const auto server = HandOverServer::Listen(data.Path(), shows.Callback());
    ASSERT_TRUE(server);
    const KernelHandle silent = OpenAsClient(data.Path(), GENERIC_READ | GENERIC_WRITE);
    ASSERT_TRUE(silent);
    // The pipe exists this time but cannot be opened, so the asker must give up by its own
    // time-out.
    EXPECT_EQ(AskHolderToShow(data.Path(), kShortTimeout), HandOverAnswer::kNoAnswer);
    EXPECT_EQ(shows.Count(), 0);
}

TEST(HandOver, PipeGrantsTheCurrentUserAlone) {
    ScratchFolder data;
    const auto server = HandOverServer::Listen(data.Path(), [] {});
    ASSERT_TRUE(server);
    // READ_CONTROL is the right to read the security descriptor, which is all this test needs.
    const KernelHandle pipe = OpenAsClient(data.Path(), READ_CONTROL);
    ASSERT_TRUE(pipe) << ::GetLastError();

    // Points into `descriptor` and is freed with it, while `entries` below is an allocation of its
    // own.
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetSecurityInfo(pipe.Get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                nullptr, &dacl, nullptr, &descriptor),
              ERROR_SUCCESS);
    ASSERT_TRUE(dacl) << "a null DACL lets everybody in";
    ULONG count = 0;
    PEXPLICIT_ACCESS_W entries = nullptr;
    ASSERT_EQ(::GetExplicitEntriesFromAclW(dacl, &count, &entries), ERROR_SUCCESS);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(entries[0].grfAccessMode, GRANT_ACCESS);
    // `ptstrName` holds a SID only in this form, so this must be settled before EqualSid reads it.
    ASSERT_EQ(entries[0].Trustee.TrusteeForm, TRUSTEE_IS_SID);
    SidBytes user = CurrentUserSid();
    ASSERT_FALSE(user.empty());
    EXPECT_TRUE(::EqualSid(entries[0].Trustee.ptstrName, user.data()))
        << "granted to someone else than " << Utf8FromWide(SidText(user));
    ::LocalFree(entries);
    ::LocalFree(descriptor);
}

TEST(HandOver, ProcessesOfThisUserAreKnownAsSuch) {
    struct Case {
        const char* what;
        DWORD processId;
        bool sameUser;
    };
    // An id without a process must give a plain false.
    const Case cases[] = {
        {"this process", ::GetCurrentProcessId(), true},
        {"no process", 0xFFFFFFF0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessRunsAsCurrentUser(c.processId), c.sameUser) << c.what;
    }
}

} // namespace
} // namespace pagebell
