/*
 * Checks that a data folder has one lock holder at a time, across threads, processes and different
 * spellings of its path. Most tests hold a lock and try to take it a second time, where a null
 * result means refused. For the case of a killed copy, LockHolderProcess starts a helper program
 * that takes the lock, signals an event and then waits. The test must see that event before it
 * tries the lock or kills the helper.
 */
#include "platform/win/NamedMutexLock.h"
#include "ScratchFolder.h"
#include "platform/win/InstanceNames.h"
#include "platform/win/KernelHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <string>

namespace pagebell {
namespace {

namespace fs = std::filesystem;

constexpr DWORD kChildPatienceMs = 20000;

// The result gets the length of the input, as this mapping replaces characters one for one. The
// invariant locale keeps it independent of the user's language.
std::wstring UpperCase(const std::wstring& text) {
    std::wstring upper(text.size(), L'\0');
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.c_str(),
                    static_cast<int>(text.size()), upper.data(), static_cast<int>(upper.size()),
                    nullptr, nullptr, 0);
    return upper;
}

TEST(NamedMutexLock, OneHolderPerFolderUntilItGoes) {
    ScratchFolder data;
    ScratchFolder other;
    auto first = NamedMutexLock::TryAcquire(data.Path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->TookOverAbandoned());

    // A Windows mutex lets its owning thread take it again, so a refusal on the same thread cannot
    // come from waiting on the mutex alone. That is why this thread and another one are both
    // tried.
    EXPECT_FALSE(NamedMutexLock::TryAcquire(data.Path())) << "from the thread that holds it";
    EXPECT_FALSE(std::async(std::launch::async,
                            [&data] { return NamedMutexLock::TryAcquire(data.Path()) != nullptr; })
                     .get())
        << "from another thread";
    EXPECT_TRUE(NamedMutexLock::TryAcquire(other.Path()));

    first.reset();
    // This lock is a temporary, released at the end of the statement, so the other thread finds
    // the folder free. That thread also drops its lock itself, since a mutex must be released by
    // the thread that owns it.
    EXPECT_TRUE(NamedMutexLock::TryAcquire(data.Path()));
    EXPECT_TRUE(std::async(std::launch::async, [&data] {
                    return NamedMutexLock::TryAcquire(data.Path()) != nullptr;
                }).get());
}

// Sets the current folder for as long as it lives.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(before_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path before_;
};

struct Spelling {
    const char* what;
    std::function<fs::path(const fs::path&)> spell;
    bool sameFolder;
};

// Each spelling is tried while the plain path is locked: the same folder must be refused, a
// different one granted. FolderKey must agree. The "2" added to the name guards against comparing
// only the beginning of the paths.
TEST(NamedMutexLock, FolderIsTheSameHoweverItIsSpelt) {
    const Spelling spellings[] = {
        {"upper case", [](const fs::path& p) { return fs::path(UpperCase(p.wstring())); }, true},
        {"trailing backslash", [](const fs::path& p) { return fs::path(p.wstring() + L'\\'); },
         true},
        {"trailing slashes", [](const fs::path& p) { return fs::path(p.wstring() + L"//"); }, true},
        {"forward slashes",
         [](const fs::path& p) {
             std::wstring text = p.wstring();
             std::replace(text.begin(), text.end(), L'\\', L'/');
             return fs::path(text);
         },
         true},
        {"through a subfolder and back", [](const fs::path& p) { return p / L"sub" / L".."; },
         true},
        {"relative to the current folder",
         [](const fs::path& p) { return p.lexically_relative(fs::current_path()); }, true},
        {"a folder inside", [](const fs::path& p) { return p / L"inside"; }, false},
        {"the folder above", [](const fs::path& p) { return p.parent_path(); }, false},
        {"a longer name", [](const fs::path& p) { return fs::path(p.wstring() + L"2"); }, false},
    };
    // Letters beyond ASCII have a case of their own, and the name must reach Windows as
    // UTF-16, not byte by byte.
    ScratchFolder data(L"Pagebell \u00c4rger \u5929\u6c17 \u00e9t\u00e9");
    // From the parent folder the relative spelling is just the folder's own name. Being on the
    // same drive also matters: between two drives lexically_relative gives an empty path, which
    // the check in the loop would report.
    const CurrentFolder beside(data.Path().parent_path());
    for (const Spelling& s : spellings) {
        const fs::path spelt = s.spell(data.Path());
        ASSERT_FALSE(spelt.empty()) << s.what;
        const auto lock = NamedMutexLock::TryAcquire(data.Path());
        ASSERT_TRUE(lock) << s.what;
        EXPECT_EQ(NamedMutexLock::TryAcquire(spelt) == nullptr, s.sameFolder)
            << s.what << ": " << spelt.string();
        EXPECT_EQ(FolderKey(spelt) == FolderKey(data.Path()), s.sameFolder) << s.what;
    }
}

TEST(NamedMutexLock, FolderWithAPathLongerThanAnObjectNameIsLocked) {
    ScratchFolder data;
    fs::path deep = data.Path();
    // The 40 names and their separators add 390 characters: 10 times 9 and 30 times 10. That
    // exceeds MAX_PATH whatever the scratch folder's own length.
    for (int i = 0; i < 40; ++i) {
        deep /= L"folder-" + std::to_wstring(i);
    }
    ASSERT_GT(deep.wstring().size(), static_cast<std::size_t>(MAX_PATH));
    const auto lock = NamedMutexLock::TryAcquire(deep);
    ASSERT_TRUE(lock);
    EXPECT_FALSE(NamedMutexLock::TryAcquire(deep));
    // The parent differs only at the far end, by "folder-39". A name made by cutting the path
    // short would be the same for both and would refuse this lock.
    EXPECT_TRUE(NamedMutexLock::TryAcquire(deep.parent_path()));
}

fs::path ProgramBesideThisOne(const wchar_t* name) {
    std::wstring self(MAX_PATH, L'\0');
    DWORD length = 0;
    // A result equal to the buffer size means that the path was cut off, so the buffer is doubled,
    // from 260 to 520 and so on, until it fits.
    while ((length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
           self.size()) {
        self.resize(self.size() * 2);
    }
    self.resize(length);
    return fs::path(self).replace_filename(name);
}

// Makes a second handle to the same object that a child process may inherit. The caller owns the
// copy and must close it.
HANDLE Inheritable(HANDLE handle) {
    HANDLE copy = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                      DUPLICATE_SAME_ACCESS);
    return copy;
}

// Decimal, as the helper reads it back. An inherited handle has the same value in the child, so
// the number is all it needs.
std::wstring HandleText(HANDLE handle) {
    return std::to_wstring(reinterpret_cast<std::uintptr_t>(handle));
}

// Another process that has taken the lock of `folder`.
class LockHolderProcess {
public:
    explicit LockHolderProcess(const fs::path& folder)
        : held_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        const KernelHandle heldForChild(Inheritable(held_.Get()));
        // GetCurrentProcess gives a pseudo-handle that means whichever process uses it. Passed on
        // as it is, it would make the helper wait for itself; the duplicate is a real handle to
        // this process.
        const KernelHandle selfForChild(Inheritable(::GetCurrentProcess()));
        const fs::path program = ProgramBesideThisOne(L"win_lock_holder.exe");
        // The helper expects three arguments after its own name: event, process and folder. The
        // paths are quoted for their spaces. The string is not const because CreateProcessW may
        // write into the command line.
        std::wstring commandLine =
            L'"' + program.wstring() + L"\" " + HandleText(heldForChild.Get()) + L' ' +
            HandleText(selfForChild.Get()) + L" \"" + folder.wstring() + L'"';
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                             nullptr, nullptr, &startup, &started)) {
            process_ = KernelHandle(started.hProcess);
            ::CloseHandle(started.hThread);
        }
    }
    ~LockHolderProcess() {
        if (process_) {
            ::TerminateProcess(process_.Get(), 1);
        }
    }

    // Until the lock is held, or the process has ended or not started at all.
    testing::AssertionResult WaitUntilHeld() {
        if (!process_) {
            return testing::AssertionFailure() << "not started: " << ::GetLastError();
        }
        // Waiting for the process as well ends the wait early when the helper gives up. Its exit
        // code then tells why: 2 for bad arguments, 3 for a lock it could not take. After a
        // time-out the code is 259, still running.
        const HANDLE either[] = {held_.Get(), process_.Get()};
        const DWORD woken = ::WaitForMultipleObjects(2, either, FALSE, kChildPatienceMs);
        if (woken == WAIT_OBJECT_0) {
            return testing::AssertionSuccess();
        }
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process_.Get(), &exitCode);
        return testing::AssertionFailure() << "no lock held; exit code " << exitCode;
    }

    testing::AssertionResult Kill() {
        ::TerminateProcess(process_.Get(), 9);
        // TerminateProcess only starts the end of the process. Its mutex is given up when it is
        // really gone, so a lock tried before that could still be refused.
        if (::WaitForSingleObject(process_.Get(), kChildPatienceMs) != WAIT_OBJECT_0) {
            return testing::AssertionFailure() << "still running";
        }
        return testing::AssertionSuccess();
    }

private:
    KernelHandle held_;
    KernelHandle process_;
};

TEST(NamedMutexLock, LockOfACopyThatWasKilledIsTakenOver) {
    struct Case {
        const char* what;
        bool mutexOutlivesIt; // another process still had it open: it is left abandoned
    };
    const Case cases[] = {{"nobody else had it open", false}, {"left abandoned", true}};
    for (const Case& c : cases) {
        ScratchFolder data;
        LockHolderProcess holder(data.Path());
        ASSERT_TRUE(holder.WaitUntilHeld()) << c.what;
        EXPECT_FALSE(NamedMutexLock::TryAcquire(data.Path())) << c.what;

        KernelHandle stillOpen;
        if (c.mutexOutlivesIt) {
            // Must be opened before the kill. This handle never takes the mutex but keeps the
            // object alive, so Windows marks it abandoned when its owner dies. Without it the
            // mutex vanishes with the helper's last handle, and the next lock starts with a new
            // one that is not abandoned.
            stillOpen =
                KernelHandle(::OpenMutexW(SYNCHRONIZE, FALSE, LockMutexName(data.Path()).c_str()));
            ASSERT_TRUE(stillOpen) << c.what;
        }
        ASSERT_TRUE(holder.Kill()) << c.what;

        const auto lock = NamedMutexLock::TryAcquire(data.Path());
        ASSERT_TRUE(lock) << c.what;
        EXPECT_EQ(lock->TookOverAbandoned(), c.mutexOutlivesIt) << c.what;
        // A lock taken over from a dead copy must keep others out just like a fresh one.
        EXPECT_FALSE(NamedMutexLock::TryAcquire(data.Path())) << c.what;
    }
}

} // namespace
} // namespace pagebell
