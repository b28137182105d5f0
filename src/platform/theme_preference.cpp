// Platform-independent parts of the light/dark preference: interpreting
// what the registry or the desktop portal answered.
#include "platform/theme_preference.hpp"

#include <algorithm>
#include <cctype>

namespace kalvo {

namespace {

// Decides between light and dark from raw platform answers, without touching the registry or the
// session bus. One path decodes a registry number; the other weighs the portal's colour scheme
// against a theme name, which can come from the settings.ini parser here. Malformed registry data
// or a missing portal answer means dark.
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegDwordBigEndian = 5;

std::string_view trim(std::string_view s) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

bool ends_with_dark(std::string_view name) {
    constexpr std::string_view kDark = "dark";
    if (name.size() < kDark.size()) return false;
    const std::string_view tail = name.substr(name.size() - kDark.size());
    return std::equal(tail.begin(), tail.end(), kDark.begin(), [](char a, char b) {
        // The cast matters because tolower is undefined for negative char values, which UTF-8
        // bytes can be. Only the name is lowered, as kDark is already lower case.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace

bool registry_value_prefers_light(std::uint32_t type, std::span<const std::uint8_t> data) {
    if (data.size() != 4) return false;
    std::uint32_t value = 0;
    if (type == kRegDword) {
        // The top byte is widened before its shift, since as an int it could reach the sign bit.
        // Bytes 01 00 00 00 give 1 here.
        value = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    } else if (type == kRegDwordBigEndian) {
        value = data[3] | (data[2] << 8) | (data[1] << 16) | (static_cast<std::uint32_t>(data[0]) << 24);
    } else {
        return false;
    }
    return value != 0;
}

bool color_scheme_prefers_light(std::optional<std::uint32_t> color_scheme,
                                const std::optional<std::string>& gtk_theme) {
    if (!color_scheme) return false;
    if (*color_scheme == 1) return false;
    if (*color_scheme == 2) return true;
    // Without a stated preference, light is the default: 0 with "Adwaita-dark" gives false, while
    // 0 with "Adwaita" or no theme name gives true.
    return !(gtk_theme && ends_with_dark(trim(*gtk_theme)));
}

std::optional<std::string> gtk_theme_from_settings_ini(std::string_view ini_text) {
    bool in_settings = false;
    std::optional<std::string> found;
    while (!ini_text.empty()) {
        const std::size_t eol = ini_text.find('\n');
        std::string_view line = trim(ini_text.substr(0, eol));
        // A last line without a newline empties the view and so ends the loop.
        ini_text = eol == std::string_view::npos ? std::string_view{} : ini_text.substr(eol + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // Any other group header switches this off again, so a same-named key elsewhere is
            // ignored.
            in_settings = line == "[Settings]";
            continue;
        }
        if (!in_settings) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != "gtk-theme-name") continue;
        std::string_view value = trim(line.substr(eq + 1));
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        found = std::string(value);  // the last assignment wins, as in GLib's key files
    }
    return found;
}

}  // namespace kalvo
