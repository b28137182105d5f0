// The desktop's light/dark application preference, and the pure decisions
// behind it so they can be tested on any platform without the desktop.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kalvo {

// True when the desktop asks applications for a light look. Never fails:
// anything unreadable counts as a preference for dark.
bool system_prefers_light();

// Windows: the "AppsUseLightTheme" value as the registry returned it. Only a
// REG_DWORD (4, little-endian) or REG_DWORD_BIG_ENDIAN (5) of exactly four
// bytes is accepted; light when the number is non-zero.
bool registry_value_prefers_light(std::uint32_t type, std::span<const std::uint8_t> data);

// Freedesktop: the settings portal's "color-scheme" answer (none when the
// portal did not answer) and the desktop's GTK theme name if known.
// 1 = prefers dark, 2 = prefers light, 0 or anything else = no preference,
// in which case a theme whose name ends in "dark" (any case) means dark.
bool color_scheme_prefers_light(std::optional<std::uint32_t> color_scheme,
                                const std::optional<std::string>& gtk_theme);

// "gtk-theme-name" from the [Settings] group of a GTK 3 settings.ini text.
std::optional<std::string> gtk_theme_from_settings_ini(std::string_view ini_text);

}  // namespace kalvo
