// The autostart shortcut: a desktop entry read back through GKeyFile, as the install dialog
// reads the one it made. Any bytes load as a shortcut or as none; a shortcut that loads saves
// and loads again to the same fields.
#include "FuzzFiles.h"

#include "platform/linux/DesktopEntry.h"

#include <cstdio>
#include <cstdlib>

using namespace pagebell;

namespace {

bool Same(const ShellLinkFields& a, const ShellLinkFields& b) {
    return a.path == b.path && a.workingDirectory == b.workingDirectory &&
           a.showCommand == b.showCommand && a.hotkey == b.hotkey &&
           a.iconLocation == b.iconLocation && a.iconIndex == b.iconIndex &&
           a.arguments == b.arguments;
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "desktop entry invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = fuzz::ScratchFolder() / "Pagebell.desktop";
    static const std::filesystem::path copy = fuzz::ScratchFolder() / "Copy.desktop";
    fuzz::WriteFile(file, fuzz::AsText(data, size));
    DesktopEntryLink link;
    const std::optional<ShellLinkFields> fields = link.Load(file);
    if (!fields) {
        return 0;
    }
    const ShellLinkResult saved = link.Save(copy, *fields);
    if (saved.code == ShellLink::kUnwritableText) {
        return 0; // text that a desktop entry can hold escaped but we never write
    }
    Check(saved.code == 0, "a loaded shortcut could not be saved");
    const std::optional<ShellLinkFields> again = link.Load(copy);
    Check(again.has_value(), "a saved shortcut does not load");
    Check(Same(*fields, *again), "a saved shortcut loads with other fields");
    return 0;
}
