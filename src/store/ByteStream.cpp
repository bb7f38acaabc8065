#include "store/ByteStream.h"

#include "store/FileIo.h"
#include "store/StoreError.h"
#include "store/Wording.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace pagebell {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the entry file is little-endian; add byte swapping for this machine");

// A read from the file and a page of fresh memory cost about the same (an entry into the
// kernel each): a window of the square root of the file's size times the page size keeps
// their sum smallest, about 100 in all for a file of 10 MB where reading it whole faults 2,500
// pages.
std::size_t WindowBytesFor(std::size_t fileSize) {
    constexpr std::size_t kPage = 4096;
    constexpr std::size_t kSmallest = 4 * kPage;
    constexpr std::size_t kLargest = 256 * kPage;
    const auto ideal = static_cast<std::size_t>(std::sqrt(static_cast<double>(fileSize) * kPage));
    return std::clamp((ideal + kPage - 1) / kPage * kPage, kSmallest, kLargest);
}

// Named only when a read fails: a file of many entries reads thousands of them.
std::string NameOf(ByteReader::Piece piece) {
    switch (piece) {
    case ByteReader::Piece::kInteger:
        return translate("ByteStream", "整数");
    case ByteReader::Piece::kDateTime:
        return translate("ByteStream", "日時");
    case ByteReader::Piece::kText:
        break;
    }
    return translate("ByteStream", "文字列");
}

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

ByteReader::ByteReader(FileReader& file, std::string sourceName)
    : source_(std::move(sourceName)), file_(&file) {}

ByteReader::~ByteReader() = default;

std::size_t ByteReader::Remaining() const {
    const std::size_t inWindow = bytes_.size() - pos_;
    if (!file_) {
        return inWindow;
    }
    const std::size_t read = file_->BytesRead();
    const std::size_t size = file_->SizeAtOpen();
    return inWindow + (size > read ? size - read : 0);
}

bool ByteReader::Holds(std::size_t count) {
    std::size_t held = bytes_.size() - pos_;
    if (count <= held) {
        return true;
    }
    if (!file_) {
        return false;
    }
    if (!window_) {
        windowCapacity_ = WindowBytesFor(file_->SizeAtOpen());
        window_ = std::make_unique_for_overwrite<char[]>(windowCapacity_);
    }
    // The unread tail moves to the front of the window, and the window grows only as bytes
    // arrive: a damaged length cannot make it larger than the file.
    if (held > 0) {
        std::memmove(window_.get(), bytes_.data() + pos_, held);
    }
    windowStart_ += pos_;
    pos_ = 0;
    while (held < count) {
        if (held == windowCapacity_) {
            auto larger = std::make_unique_for_overwrite<char[]>(windowCapacity_ * 2);
            std::memcpy(larger.get(), window_.get(), held);
            window_ = std::move(larger);
            windowCapacity_ *= 2;
        }
        const std::size_t got = file_->Read(window_.get() + held, windowCapacity_ - held);
        if (got == 0) {
            break;
        }
        held += got;
    }
    bytes_ = std::string_view(window_.get(), held);
    return count <= held;
}

std::int32_t ByteReader::ReadInt32() {
    std::int32_t value = 0;
    std::memcpy(&value, Take(sizeof value, Piece::kInteger).data(), sizeof value);
    return value;
}

double ByteReader::ReadDouble() {
    double value = 0;
    std::memcpy(&value, Take(sizeof value, Piece::kDateTime).data(), sizeof value);
    return value;
}

std::string ByteReader::ReadText() {
    const std::size_t lengthAt = Position();
    const std::int32_t length = ReadInt32();
    if (length < 1 || !Holds(static_cast<std::size_t>(length))) {
        FailAt(lengthAt, Fill(translate("ByteStream", "文字列の長さ %1 が不正です"),
                              {std::to_string(length)}));
    }
    const std::string_view raw = Take(static_cast<std::size_t>(length), Piece::kText);
    const std::size_t zero = raw.find('\0');
    if (zero == std::string_view::npos) {
        FailAt(lengthAt, translate("ByteStream", "文字列の終わりを示す 0 のバイトがありません"));
    }
    return std::string(raw.substr(0, zero));
}

std::string_view ByteReader::Take(std::size_t count, Piece what) {
    if (count > bytes_.size() - pos_ && !Holds(count)) {
        Fail(Fill(translate("ByteStream", "%1の途中でファイルが終わっています"), {NameOf(what)}));
    }
    const std::string_view part = bytes_.substr(pos_, count);
    pos_ += count;
    return part;
}

void ByteReader::Fail(const std::string& problem) const {
    FailAt(Position(), problem);
}

void ByteReader::FailAt(std::size_t position, const std::string& problem) const {
    throw StoreError(
        Fill(translate("ByteStream", "ファイル「%1」が壊れています（%2 バイト目: %3）。"),
             {source_, std::to_string(position), problem}));
}

} // namespace pagebell
