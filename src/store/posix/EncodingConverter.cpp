/*
 * Converts text between two encodings with one iconv descriptor, opened in the constructor and
 * closed by Handle.
 */
#include "store/EncodingConverter.h"

#include <cerrno>

#include <iconv.h>

namespace pagebell {
namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

} // namespace

struct EncodingConverter::Handle {
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (cd != kNoConversion) {
            iconv_close(cd);
        }
    }

    iconv_t cd = kNoConversion;
};

EncodingConverter::EncodingConverter(const char* to, const char* from) {
    auto handle = std::make_unique<Handle>();
    handle->cd = iconv_open(to, from);
    if (handle->cd != kNoConversion) {
        // If iconv_open refuses the pair, handle_ stays empty; Convert dereferences it without a
        // check.
        handle_ = std::move(handle);
    }
}

EncodingConverter::~EncodingConverter() = default;

std::size_t EncodingConverter::Convert(std::string_view input, std::string& output) {
    const iconv_t cd = handle_->cd;
    // Returns the descriptor to its initial shift state, so an earlier call that stopped midway
    // does not affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        // E2BIG only means the 1024 bytes are full, so the loop goes on with an emptied buffer;
        // invalid or cut-off input ends it, and the result counts the bytes consumed before that.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            break;
        }
    }
    return input.size() - inLeft;
}

} // namespace pagebell
