/*
 * Converts between CP932 and QString by way of UTF-8, the form the store's codec takes and gives.
 */
#include "platform/TextCodec.h"

#include "store/Cp932.h"

namespace pagebell {

QString FromCp932(const std::string& bytes) {
    return QString::fromStdString(Cp932ToUtf8(bytes));
}

Cp932Text ToCp932(const QString& text) {
    const Cp932Result converted = Utf8ToCp932(text.toStdString());
    Cp932Text result;
    result.bytes = converted.bytes;
    if (!converted.bytes) {
        // One UTF-32 unit holds any character, even one that QString needs two units for.
        const char32_t c = converted.unmappable;
        result.unmappable = QString::fromUcs4(&c, 1);
    }
    return result;
}

} // namespace pagebell
