#pragma once

#include <QFont>
#include <QString>

#include <string>
#include <unordered_map>
#include <vector>

namespace pagebell {

// Turning a key name into text and laying the text out is what costs when the editor lists
// thousands of keys, so both are kept from one listing to the next. A listing usually repeats
// the last one key for key, so each position first tries the key listed there last time before
// looking it up. What is kept goes once it outgrows the list twice over, or when the font
// changes.
class KeyTextCache {
public:
    struct KeyText {
        QString text;
        bool turnsBack = false; // the text turns back into the key's bytes
        int width = 0;          // in the font given to BeginListing
    };

    // Starts a listing of `count` keys shown in `font`.
    void BeginListing(int count, const QFont& font);
    // The text of the key at `position` of the listing.
    const KeyText& TextOf(int position, const std::string& key);

private:
    using Texts = std::unordered_map<std::string, KeyText>;

    QFont font_;
    Texts texts_;
    // The entries of the last listing, in its order. Nodes of an unordered_map stay where they
    // are until they are erased, and the map is only ever cleared whole, with this.
    std::vector<const Texts::value_type*> listed_;
};

} // namespace pagebell
