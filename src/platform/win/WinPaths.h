#pragma once

#include "platform/Paths.h"

namespace pagebell {

// The folder that holds url.dat and the program's other files, for a program in
// `programFolder`: that folder itself where its user may write there (a copy unpacked from
// its archive), otherwise `appData`\Pagebell, as for a copy under Program Files.
std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& appData);

// The user's folders as Windows names them.
class WinPaths final : public Paths {
public:
    std::filesystem::path ExecutablePath() const override;
    std::filesystem::path DataFolder() const override;
    std::filesystem::path TempFolder() const override;
    std::filesystem::path StartupFolder() const override;
    std::filesystem::path FavoritesFolder() const override;
};

} // namespace pagebell
