// Numbers of a workbook's cells as the General format shows them.
#include <charconv>
#include <cmath>

#include "core/import/xlsx_reader.hpp"

namespace kalvo {

// Rewrites a stored number with at most 15 significant digits, so 0.30000000000000004 becomes 0.3,
// and hands the stored text back unchanged unless all of it is one finite number.
std::string number_as_shown(std::string_view stored) {
    double value = 0.0;
    auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    if (stored.empty() || error != std::errc() || end != stored.data() + stored.size() || !std::isfinite(value))
        return std::string(stored);
    char text[64];
    auto [out, out_error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    if (out_error != std::errc()) return std::string(stored);
    std::string shown(text, out);
    // A negative zero keeps its sign through to_chars.
    if (shown == "-0") shown = "0";
    return shown;
}

}  // namespace kalvo
