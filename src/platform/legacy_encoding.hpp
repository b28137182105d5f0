// Text in the Korean legacy code page (CP949, a superset of EUC-KR), which
// older spreadsheet programs on Korean Windows still use for CSV files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvo {

// The text as UTF-8; nothing when it is not valid CP949 (or the system
// cannot convert from it).
std::optional<std::string> utf8_from_cp949(std::string_view bytes);

}  // namespace kalvo
