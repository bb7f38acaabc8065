// The filter of the browsers' bookmark addresses: any text gives an address the program may
// offer, or none. What it offers is well formed (WebAddressCheck.h) and names the host the text
// names; a plain ASCII address that QUrl in strict mode reads as a web address is offered byte
// for byte, never refused.
#include "FuzzFiles.h"
#include "WebAddressCheck.h"

#include "platform/linux/BookmarkAddress.h"

#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace pagebell;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "bookmark address invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::optional<std::string> offered = WebAddress(text);

    const QString trimmed = text.trimmed();
    const bool plain = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7F;
    });
    const bool wellFormed = plain && fuzz::IsWebUrl(QUrl(trimmed, QUrl::StrictMode));
    if (!offered) {
        Check(!wellFormed, "a well-formed address is refused");
        return 0;
    }
    fuzz::CheckOfferedAddress(*offered, "bookmark address");
    Check(!wellFormed || *offered == trimmed.toStdString(),
          "a well-formed address is not offered byte for byte");
    Check(QUrl(QString::fromLatin1(*offered)).host(QUrl::FullyEncoded) ==
              QUrl(trimmed).host(QUrl::FullyEncoded),
          "the address offered names another host");
    return 0;
}
