/*
 * Reads the user SID out of a process token and compares or prints it. The current process and
 * others share one path: open the token, then copy the SID from it. A failure on the way gives an
 * empty SidBytes, which callers must check.
 */
#include "platform/win/UserSid.h"

#include "platform/win/KernelHandle.h"

#include <sddl.h>

namespace pagebell {
namespace {

SidBytes TokenUserSid(HANDLE token) {
    // This first call is expected to fail; it only reports the size needed.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    if (size == 0) {
        return {};
    }
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        return {};
    }
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid;
    if (!::IsValidSid(sid)) {
        return {};
    }
    // The SID pointer leads into the local buffer, so the bytes are copied out before that goes.
    const BYTE* first = static_cast<const BYTE*>(sid);
    return SidBytes(first, first + ::GetLengthSid(sid));
}

SidBytes ProcessTokenUserSid(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return {};
    }
    const KernelHandle owned(token);
    return TokenUserSid(owned.Get());
}

} // namespace

SidBytes CurrentUserSid() {
    return ProcessTokenUserSid(::GetCurrentProcess());
}

SidBytes ProcessUserSid(DWORD processId) {
    const KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) {
        return {};
    }
    return ProcessTokenUserSid(process.Get());
}

bool ProcessRunsAsCurrentUser(DWORD processId) {
    SidBytes own = CurrentUserSid();
    SidBytes theirs = ProcessUserSid(processId);
    // Two unreadable SIDs do not count as equal; the empty checks also keep EqualSid from getting
    // null data.
    return !own.empty() && !theirs.empty() && ::EqualSid(own.data(), theirs.data());
}

std::wstring SidText(const SidBytes& sid) {
    if (sid.empty()) {
        return {};
    }
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(const_cast<BYTE*>(sid.data()), &text)) {
        return {};
    }
    // The text belongs to the system's allocation and is copied before LocalFree.
    std::wstring result(text);
    ::LocalFree(text);
    return result;
}

} // namespace pagebell
