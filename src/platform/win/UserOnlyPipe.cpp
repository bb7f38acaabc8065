/*
 * Builds a security descriptor whose access list names just the current user, then creates the
 * pipe's server end with it. Failure to read the user's SID or to build the descriptor returns
 * early, so no pipe is made with default access instead.
 */
#include "platform/win/UserOnlyPipe.h"

#include "platform/win/UserSid.h"

#include <vector>

namespace pagebell {
namespace {

constexpr DWORD kBufferSize = 256;

} // namespace

KernelHandle CreateUserOnlyPipe(const std::wstring& name, bool firstInstance) {
    SidBytes user = CurrentUserSid();
    if (user.empty()) {
        return {};
    }
    // ACCESS_ALLOWED_ACE already counts the SID's first DWORD, so that is taken off once. A
    // 28-byte SID gives 8 + 12 - 4 + 28 = 44 bytes.
    const DWORD aclSize =
        sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + ::GetLengthSid(user.data());
    std::vector<BYTE> aclBytes(aclSize);
    const PACL acl = reinterpret_cast<PACL>(aclBytes.data());
    SECURITY_DESCRIPTOR descriptor{};
    // The descriptor only points to the list, so aclBytes must live until CreateNamedPipeW
    // returns. SE_DACL_PROTECTED keeps inherited entries out.
    if (!::InitializeAcl(acl, aclSize, ACL_REVISION) ||
        !::AddAccessAllowedAce(acl, ACL_REVISION, FILE_GENERIC_READ | FILE_GENERIC_WRITE,
                               user.data()) ||
        !::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        !::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
        return {};
    }
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = &descriptor;
    attributes.bInheritHandle = FALSE;

    const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED |
                           (firstInstance ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    const DWORD pipeMode =
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    return KernelHandle(::CreateNamedPipeW(name.c_str(), openMode, pipeMode, 1, kBufferSize,
                                           kBufferSize, 0, &attributes));
}

} // namespace pagebell
