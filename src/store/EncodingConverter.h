#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pagebell {

// Converts bytes from one character encoding to another with the system's tables. Encodings
// are named as the IANA registry does ("UTF-8", "UTF-7", "UTF-32LE", "CP932").
class EncodingConverter {
public:
    EncodingConverter(const char* to, const char* from);
    ~EncodingConverter();
    EncodingConverter(const EncodingConverter&) = delete;
    EncodingConverter& operator=(const EncodingConverter&) = delete;

    // False when the system cannot convert between the two.
    bool IsOpen() const { return handle_ != nullptr; }

    // Appends to `output` what `input` becomes, up to the first bytes that are no character
    // of the source encoding, are cut short, or have no character in the target; returns
    // how many input bytes were converted. Each call starts afresh.
    std::size_t Convert(std::string_view input, std::string& output);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

} // namespace pagebell
