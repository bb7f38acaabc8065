#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pagebell {

class FileReader;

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

// Bounds-checked little-endian reader, over bytes it does not own or over a file read a piece
// at a time. Every read that would go past the end, and every malformed text, throws
// StoreError naming the source and offset; a file that cannot be read throws FileAccessError.
class ByteReader {
public:
    ByteReader(std::string_view bytes, std::string sourceName)
        : bytes_(bytes), source_(std::move(sourceName)) {}
    // Reads the file from where it stands, through a window of its own: memory for the window,
    // not for the whole file.
    ByteReader(FileReader& file, std::string sourceName);
    ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    std::int32_t ReadInt32();
    double ReadDouble();
    std::string ReadText();

    std::size_t Position() const { return windowStart_ + pos_; }
    // What is left; for a file, as far as its size when opened tells.
    std::size_t Remaining() const;
    [[noreturn]] void Fail(const std::string& problem) const;

    // What a read takes, for the message when the file ends inside it.
    enum class Piece { kInteger, kDateTime, kText };

private:
    std::string_view Take(std::size_t count, Piece what);
    // True when `count` bytes follow the position, reading more of the file if need be.
    bool Holds(std::size_t count);
    [[noreturn]] void FailAt(std::size_t position, const std::string& problem) const;

    std::string_view bytes_;
    std::size_t pos_ = 0;
    std::string source_;

    FileReader* file_ = nullptr;
    std::unique_ptr<char[]> window_;
    std::size_t windowCapacity_ = 0;
    std::size_t windowStart_ = 0; // the file offset of bytes_[0]
};

} // namespace pagebell
