#pragma once

#include <QString>

#include <optional>
#include <string>

namespace pagebell {

// Stored CP932 bytes <-> the Unicode text that widgets show.
QString FromCp932(const std::string& bytes);

struct Cp932Text {
    std::optional<std::string> bytes; // empty when a character cannot be stored
    QString unmappable;               // that character
};
Cp932Text ToCp932(const QString& text);

} // namespace pagebell
