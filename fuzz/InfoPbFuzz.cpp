// info.pb, the information file beside the program: the address of the event page is read from
// its first line. Any bytes give an address or nothing, never more than the first line holds.
#include "FuzzFiles.h"

#include "store/InfoFile.h"

#include <cstdio>
#include <cstdlib>

using namespace pagebell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const std::string address = ReadInfoFileAddress(text);
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    if (address.size() > firstLine.size() ||
        address.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        std::fprintf(stderr, "info.pb: the address is not from the first line\n");
        std::abort();
    }
    return 0;
}
