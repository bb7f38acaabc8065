// url.dat, the entry file: the bytes are loaded as the program loads its file at start. Damage
// may only show as StoreError. Whatever loaded, whole or up to the damage, must save and load
// again to the same bytes, and every loaded date-time must be safe to show and to schedule.
// Read from the disk a piece at a time, the same bytes must give the same entries and the same
// error as read from memory.
#include "FuzzFiles.h"

#include "store/ByteStream.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace pagebell;

namespace {

// 2026-03-01 12:00 local time.
const FakeClock kClock(46082.5);

std::string Saved(const TUrlList& list) {
    ByteWriter out;
    list.SaveUrls(out);
    return out.Bytes();
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "url.dat invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::ScratchFolder() / "url.dat";
    TUrlList list(kClock);
    ByteReader in(fuzz::AsText(data, size), file.string());
    std::string damage;
    try {
        list.LoadUrls(in);
    } catch (const StoreError& error) {
        // Entries read before the damage stay; they must be whole all the same.
        damage = error.what();
    }

    fuzz::WriteFile(file, fuzz::AsText(data, size));
    TUrlList fromDisk(kClock);
    std::string diskDamage;
    try {
        fromDisk.LoadUrlFile(file);
    } catch (const StoreError& error) {
        diskDamage = error.what();
    }
    Check(diskDamage == damage, "the file read from the disk fails otherwise than from memory");
    Check(Saved(fromDisk) == Saved(list), "the file read from the disk gives other entries");
    for (int i = 0; i < list.Count(); ++i) {
        TUrl& url = *list.UrlAt(i);
        Check(list.KeyAt(i) == url.KeyName, "a key that differs from its entry's");
        FormatDateTime(url.GetNextTime());
        FormatDateTime(url.SiteiTime);
        url.CalcNextTime(kClock.Now());
        url.UpdateNextTime();
    }

    const std::string saved = Saved(list);
    TUrlList again(kClock);
    ByteReader reread(saved, "url.dat");
    again.LoadUrls(reread); // a file the store wrote itself must load whole
    Check(reread.Remaining() == 0, "bytes left over after the saved entries");
    Check(again.Count() == list.Count(), "a different number of entries after a save");
    Check(Saved(again) == saved, "a save of the reloaded list differs");
    return 0;
}
