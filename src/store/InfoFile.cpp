/*
 * Cuts the text at its first line break, splits that line as comma text and returns field two.
 */
#include "store/InfoFile.h"

#include "store/CommaText.h"

#include <vector>

namespace pagebell {

std::string ReadInfoFileAddress(std::string_view fileText) {
    const std::vector<std::string> fields =
        SplitCommaText(fileText.substr(0, fileText.find_first_of("\r\n")));
    return fields.size() < 2 ? std::string() : fields[1];
}

} // namespace pagebell
