// Internet shortcuts (.url files), as the favourites command reads each one it finds. The
// address comes from one line of the file, and the install-file line made from it reads back
// as the same key name and address.
#include "CommaTextCheck.h"
#include "FuzzFiles.h"

#include "store/InstallFile.h"
#include "store/InternetShortcut.h"

using namespace pagebell;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, ".url invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const std::string url = ReadInternetShortcutUrl(text);
    if (url.empty()) {
        return 0;
    }
    Check(url.find_first_of("\r\n") == std::string::npos, "the address spans lines");
    Check(url.size() <= 3 * text.size(), "the address is longer than the file warrants");

    const std::string key = "Pagebell \x93\xFA\x8BL"; // a CP932 key name, as harvested
    const std::vector<std::string> lines =
        SplitInstallLines(JoinInstallLines({HarvestedLine(key, url)}));
    Check(lines.size() == 1, "the harvested line is read as more or fewer lines");
    const std::vector<std::string> fields = SplitCommaText(lines[0]);
    Check(fields.size() == kInstallFieldCount, "the harvested line has the wrong field count");
    Check(fields[0] == key, "the key name does not read back");
    if (fuzz::EndsInLoneLeadByte(url)) {
        // Half a character at the end is written percent-encoded.
        Check(fields[1].size() == url.size() + 2 &&
                  fields[1].starts_with(url.substr(0, url.size() - 1)) &&
                  fields[1][url.size() - 1] == '%',
              "a lone lead byte at the end is not encoded");
    } else {
        Check(fields[1] == url, "the address does not read back");
    }
    return 0;
}
