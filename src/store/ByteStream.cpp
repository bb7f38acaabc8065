#include "store/ByteStream.h"

#include "store/StoreError.h"

#include <bit>
#include <cstring>

namespace pagebell {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the entry file is little-endian; add byte swapping for this machine");

} // namespace

void ByteWriter::WriteInt32(std::int32_t value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
}

void ByteWriter::WriteDouble(double value) {
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes_.append(raw, sizeof raw);
}

void ByteWriter::WriteText(std::string_view text) {
    WriteInt32(static_cast<std::int32_t>(text.size() + 1));
    bytes_.append(text);
    bytes_.push_back('\0');
}

std::int32_t ByteReader::ReadInt32() {
    std::int32_t value = 0;
    std::memcpy(&value, Take(sizeof value, "整数").data(), sizeof value);
    return value;
}

double ByteReader::ReadDouble() {
    double value = 0;
    std::memcpy(&value, Take(sizeof value, "日時").data(), sizeof value);
    return value;
}

std::string ByteReader::ReadText() {
    const std::size_t lengthAt = pos_;
    const std::int32_t length = ReadInt32();
    if (length < 1 || static_cast<std::size_t>(length) > Remaining()) {
        pos_ = lengthAt;
        Fail("文字列の長さ " + std::to_string(length) + " が不正です");
    }
    const std::string_view raw = Take(static_cast<std::size_t>(length), "文字列");
    const std::size_t zero = raw.find('\0');
    if (zero == std::string_view::npos) {
        pos_ = lengthAt;
        Fail("文字列の終わりを示す 0 のバイトがありません");
    }
    return std::string(raw.substr(0, zero));
}

std::string_view ByteReader::Take(std::size_t count, const char* what) {
    if (count > Remaining()) {
        Fail(std::string(what) + "の途中でファイルが終わっています");
    }
    const std::string_view part = bytes_.substr(pos_, count);
    pos_ += count;
    return part;
}

void ByteReader::Fail(const std::string& problem) const {
    throw StoreError("ファイル「" + source_ + "」が壊れています（" + std::to_string(pos_) +
                     " バイト目: " + problem + "）。");
}

} // namespace pagebell
