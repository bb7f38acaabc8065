#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pagebell {

// Little-endian writer for the binary entry file.
class ByteWriter {
public:
    void WriteInt32(std::int32_t value);
    void WriteDouble(double value);
    // Length (bytes + 1) as Int32, the bytes, then one zero byte.
    void WriteText(std::string_view text);
    // Room for `size` bytes in all, so that a long write grows the buffer once.
    void Reserve(std::size_t size) { bytes_.reserve(size); }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Bounds-checked little-endian reader over bytes it does not own. Every read that would go
// past the end, and every malformed text, throws StoreError naming the source and offset.
class ByteReader {
public:
    ByteReader(std::string_view bytes, std::string sourceName)
        : bytes_(bytes), source_(std::move(sourceName)) {}

    std::int32_t ReadInt32();
    double ReadDouble();
    std::string ReadText();

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    std::string_view Take(std::size_t count, const char* what);

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::string source_;
};

} // namespace pagebell
