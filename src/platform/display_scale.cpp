// The system-independent parts of the display-scale lookup.
#include "platform/display_scale.hpp"

#include <cstdlib>
#include <string>

namespace kalvo {
namespace {

constexpr double kMinScale = 0.5;
constexpr double kMaxScale = 4.0;
constexpr double kBaseDpi = 96.0;  // 100 % on every desktop

std::optional<double> in_range(double scale) {
    // Written as a negated range test so that NaN, which strtod accepts as text, fails it too.
    if (!(scale >= kMinScale && scale <= kMaxScale)) return std::nullopt;
    return scale;
}

}  // namespace

std::optional<double> scale_from_text(const char* value) {
    if (value == nullptr || *value == '\0') return std::nullopt;
    char* end = nullptr;
    const double scale = std::strtod(value, &end);
    // The number must run to the end of the text: "1.5" passes, "1.5x" and "abc" give no answer.
    if (end == value || *end != '\0') return std::nullopt;
    return in_range(scale);
}

// Goes line by line; the first line starting with the key decides, even when its value is refused.
std::optional<double> scale_from_xft_dpi(std::string_view resources) {
    constexpr std::string_view kKey = "Xft.dpi:";
    for (std::size_t at = 0; at < resources.size();) {
        std::size_t end = resources.find('\n', at);
        if (end == std::string_view::npos) end = resources.size();
        std::string_view line = resources.substr(at, end - at);
        // After a last line without a newline this lies past the size, which ends the loop.
        at = end + 1;
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
        // strtod needs a terminating null, which a view into the resources lacks.
        const std::string number(line);
        char* stop = nullptr;
        const double dpi = std::strtod(number.c_str(), &stop);
        if (number.empty() || *stop != '\0') return std::nullopt;
        // 144 / 96 gives 1.5; 480 / 96 gives 5, which is out of range.
        return in_range(dpi / kBaseDpi);
    }
    return std::nullopt;
}

}  // namespace kalvo
