/*
 * Keeps the owned TUrl entries findable by key name through a linear scan. Position i in items_
 * and dueTimes_ belongs to the same entry, which also stores its list and index, so whatever adds
 * or erases an entry must update all of these together. New entries go through Adopt, which sets
 * up that link.
 */
#include "store/Url.h"

#include "store/KeyName.h"

namespace pagebell {

int TUrlList::IndexOf(std::string_view keyName) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (KeyNamesEqual(items_[i].url->KeyName, keyName)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TUrlList::Append(std::unique_ptr<TUrl> url) {
    // release() hands the entry over, so only EntryDeleter frees it from here on.
    Adopt(std::unique_ptr<TUrl, EntryDeleter>(url.release()));
}

void TUrlList::Adopt(std::unique_ptr<TUrl, EntryDeleter> url) {
    // Read before the move below empties url; index_ likewise takes the size before the push, so
    // the first entry gets 0.
    dueTimes_.push_back(url->DueTime());
    url->list_ = this;
    url->index_ = items_.size();
    items_.push_back(Item{std::move(url)});
}

TUrl* TUrlList::AddKey(std::string_view keyName) {
    if (TUrl* existing = GetUrl(keyName)) {
        return existing;
    }
    auto url = std::make_unique<TUrl>(*clock_);
    url->KeyName = std::string(keyName);
    TUrl* added = url.get();
    Append(std::move(url));
    return added;
}

TUrl* TUrlList::GetUrl(std::string_view keyName) const {
    const int index = IndexOf(keyName);
    return index < 0 ? nullptr : items_[static_cast<std::size_t>(index)].url.get();
}

void TUrlList::DelUrl(std::string_view keyName) {
    const int index = IndexOf(keyName);
    if (index < 0) {
        return;
    }
    items_.erase(items_.begin() + index);
    dueTimes_.erase(dueTimes_.begin() + index);
    // Erasing index 1 of 4 moves entries 2 and 3 down, so they are renumbered 1 and 2.
    for (std::size_t i = static_cast<std::size_t>(index); i < items_.size(); ++i) {
        items_[i].url->index_ = i;
    }
}

std::int32_t TUrlList::ChangeKey(std::string_view oldKey, std::string_view newKey) {
    const int index = IndexOf(oldKey);
    if (index < 0) {
        return -1;
    }
    items_[static_cast<std::size_t>(index)].url->KeyName = std::string(newKey);
    return 0;
}

void TUrlList::GetKeyList(TKeyList& destination) const {
    destination.clear();
    destination.reserve(items_.size());
    for (const Item& item : items_) {
        // The list still owns the entry; this pointer dangles once the entry is deleted.
        destination.push_back(TKeyItem{item.url->KeyName, item.url.get()});
    }
}

void TUrlList::FreeUrls() {
    items_.clear();
    dueTimes_.clear();
    blocks_.clear();
}

} // namespace pagebell
