// url.dat, the entry file: the bytes are loaded as the program loads its file at start. Damage
// may only show as StoreError. Whatever loaded, whole or up to the damage, must save and load
// again to the same bytes, and every loaded date-time must be safe to show and to schedule.
#include "FuzzFiles.h"

#include "store/ByteStream.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/StoreError.h"
#include "store/Url.h"

#include <cstdio>
#include <cstdlib>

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
    TUrlList list(kClock);
    ByteReader in(fuzz::AsText(data, size), "url.dat");
    try {
        list.LoadUrls(in);
    } catch (const StoreError&) {
        // Entries read before the damage stay; they must be whole all the same.
    }
    for (int i = 0; i < list.Count(); ++i) {
        TUrl& url = *list.UrlAt(i);
        Check(list.KeyAt(i) == url.KeyName, "a key that differs from its entry's");
        FormatDateTime(url.NextTime);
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
