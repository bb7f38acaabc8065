// Install files (*.sch) and the comma text of their lines: the bytes are read as the program
// reads an install file the user opens. A faulty line may only show as StoreError, and then
// nothing is added; lines and fields written back read the same again.
#include "CommaTextCheck.h"
#include "FuzzFiles.h"

#include "store/Clock.h"
#include "store/InstallFile.h"
#include "store/StoreError.h"
#include "store/Url.h"

using namespace pagebell;

namespace {

const FakeClock kClock(46082.5);

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "install file invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const std::vector<std::string> lines = SplitInstallLines(text);
    for (const std::string& line : lines) {
        Check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
              "a line holds a line break or a zero byte");
        fuzz::CheckCommaTextRoundTrip(SplitCommaText(line));
    }
    Check(SplitInstallLines(JoinInstallLines(lines)) == lines, "lines joined and split differ");

    // Through the file, as the program opens it: the extension picks the install file reader.
    static const std::filesystem::path file = fuzz::ScratchFolder() / "fuzz.SCH";
    fuzz::WriteFile(file, text);
    TUrlList list(kClock);
    list.AddKey("kept");
    try {
        list.LoadUrlFile(file);
        Check(list.Count() == 1 + static_cast<int>(lines.size()), "a line left out");
    } catch (const StoreError&) {
        Check(list.Count() == 1, "a faulty install file added entries");
    }
    for (int i = 1; i < list.Count(); ++i) {
        Check(list.UrlAt(i)->Active() == 0, "an install file entry is armed");
    }
    return 0;
}
