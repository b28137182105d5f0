// Conversion between UTF-8 and CP949 (the Korean Windows code page, which
// platform templates saved by Excel on a Korean system use). Linux asks
// glibc's iconv; Windows its own code page 949 tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvo {

// The UTF-8 form of CP949 bytes; nothing when they are not valid CP949.
std::optional<std::string> cp949_to_utf8(std::string_view bytes);
// The CP949 form of UTF-8 text; nothing when a character has no CP949 form
// (an emoji, most Hanja outside KS X 1001) or the text is not UTF-8.
std::optional<std::string> utf8_to_cp949(std::string_view text);

}  // namespace kalvo
