#include "store/Url.h"

#include "store/AsciiText.h"
#include "store/ByteStream.h"
#include "store/FileIo.h"
#include "store/InstallFile.h"
#include "store/PathText.h"
#include "store/StoreError.h"
#include "store/Wording.h"

#include <algorithm>
#include <new>

namespace pagebell {
namespace {

bool HasInstallFileExtension(const std::filesystem::path& path) {
    const std::string name = Utf8FromPath(path.filename());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 4) {
        return false;
    }
    return SameIgnoringAsciiCase(std::string_view(name).substr(dot), ".SCH");
}

// The bytes SaveToStream writes for the entry: 60 fixed bytes and each text with its zero.
std::size_t RecordSize(const TUrl& url) {
    return 60 + url.KeyName.size() + 1 + url.Url.size() + 1;
}

} // namespace

void TUrlList::SaveUrls(ByteWriter& out) const {
    // Grow the buffer once: a doubling series takes its larger steps as fresh memory from the
    // system and hands them back on every save.
    std::size_t size = out.Bytes().size() + 8;
    for (const Item& item : items_) {
        size += RecordSize(*item.url);
    }
    out.Reserve(size);
    out.WriteInt32(FileVersion);
    out.WriteInt32(static_cast<std::int32_t>(items_.size()));
    for (const Item& item : items_) {
        item.url->SaveToStream(out);
    }
}

void TUrlList::LoadUrls(ByteReader& in) {
    FileVersion = in.ReadInt32();
    const std::int32_t count = in.ReadInt32();
    if (count < 0) {
        in.Fail(Fill(translate("UrlFile", "件数 %1 が不正です"), {std::to_string(count)}));
    }
    // A record takes at least 62 bytes, so a damaged count cannot make these too large.
    constexpr std::size_t kSmallestRecord = 62;
    const std::size_t room =
        std::min(static_cast<std::size_t>(count), in.Remaining() / kSmallestRecord);
    items_.reserve(items_.size() + room);
    dueTimes_.reserve(dueTimes_.size() + room);
    // The entries go side by side into one block: one allocation instead of one an entry,
    // and a tick's walk over the list reads memory in order.
    if (room > 0) {
        blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(room * sizeof(TUrl)));
    }
    unsigned char* slot = room > 0 ? blocks_.back().get() : nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TUrl, EntryDeleter> url;
        if (static_cast<std::size_t>(i) < room) {
            url = std::unique_ptr<TUrl, EntryDeleter>(new (slot) TUrl(*clock_), EntryDeleter{true});
            slot += sizeof(TUrl);
        } else {
            url = std::unique_ptr<TUrl, EntryDeleter>(new TUrl(*clock_));
        }
        url->LoadFromStream(in);
        Adopt(std::move(url));
    }
}

void TUrlList::SaveUrlFile(const std::filesystem::path& path) const {
    ByteWriter out;
    SaveUrls(out);
    WriteFileAtomically(path, out.Bytes());
}

void TUrlList::LoadUrlFile(const std::filesystem::path& path) {
    if (HasInstallFileExtension(path)) {
        LoadSch(SplitInstallLines(ReadWholeFile(path)), Utf8FromPath(path));
        return;
    }
    // Read a window at a time rather than whole: at start-up the file's bytes would otherwise
    // take as much fresh memory again as the entries read from them.
    FileReader file(path);
    ByteReader in(file, Utf8FromPath(path));
    LoadUrls(in);
}

} // namespace pagebell
