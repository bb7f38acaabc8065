/*
 * Supplies each listed key's text and width, converting and measuring only keys not yet kept.
 * BeginListing comes first, as it sets the font and drops stale entries; TextOf then extends the
 * remembered order when positions rise from 0.
 */
#include "forms/KeyTextCache.h"

#include "platform/TextCodec.h"

#include <QFontMetrics>

#include <algorithm>

namespace pagebell {

void KeyTextCache::BeginListing(int count, const QFont& font) {
    const std::size_t listed = static_cast<std::size_t>(std::max(count, 0));
    // For 100 keys, the 265th kept text triggers the clearing. Both containers go together because
    // listed_ points into texts_.
    if (font != font_ || texts_.size() > 2 * listed + 64) {
        texts_.clear();
        listed_.clear();
        font_ = font;
    }
    listed_.resize(std::min(listed_.size(), listed));
}

const KeyTextCache::KeyText& KeyTextCache::TextOf(int position, const std::string& key) {
    const auto at = static_cast<std::size_t>(position);
    if (at < listed_.size() && listed_[at]->first == key) {
        return listed_[at]->second;
    }
    auto known = texts_.find(key);
    if (known == texts_.end()) {
        QString text = FromCp932(key);
        const bool same = ToCp932(text).bytes == key;
        const int width = QFontMetrics(font_).horizontalAdvance(text);
        known = texts_.emplace(key, KeyText{std::move(text), same, width}).first;
    }
    if (at < listed_.size()) {
        listed_[at] = &*known;
    } else if (at == listed_.size()) {
        listed_.push_back(&*known);
    }
    return known->second;
}

} // namespace pagebell
