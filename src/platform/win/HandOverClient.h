#pragma once

#include <chrono>
#include <filesystem>

namespace pagebell {

enum class HandOverAnswer { kShown, kNoAnswer };

// A later start asks the copy that holds `folder` (see HandOverServer.h) to show its editor,
// and waits at most `timeout` for its answer. It says nothing to a server that does not run
// as the same user. kNoAnswer also when no copy listens.
HandOverAnswer AskHolderToShow(const std::filesystem::path& folder,
                               std::chrono::milliseconds timeout);

} // namespace pagebell
