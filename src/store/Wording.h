#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pagebell {

// The texts the store gives the user (error messages) are written in Japanese and pass through
// translate(), so the program can show them in the user's language. The translation tools find
// every call by its name: the context and the text must be literals.
using Translator = std::string (*)(const char* context, const char* text);

// Until a translator is set, texts stay as written.
void SetTranslator(Translator translator);
std::string translate(const char* context, const char* text);

// The pattern with %1, %2, ... replaced by the parts, in one pass: a part that holds "%2" stays as
// it is. Numbers go in as std::to_string gives them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> parts);

} // namespace pagebell
