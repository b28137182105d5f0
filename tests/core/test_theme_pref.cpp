// The light/dark preference decisions: registry data, the portal's answer
// with the GTK theme as tie-breaker, and reading GTK's settings.ini.
#include <gtest/gtest.h>

#include <vector>

#include "platform/theme_preference.hpp"

namespace kalvo {
namespace {

TEST(ThemePreference, RegistryValue) {
    struct Case { std::uint32_t type; std::vector<std::uint8_t> data; bool light; };
    const Case cases[] = {
        {4, {1, 0, 0, 0}, true},
        {4, {0, 0, 0, 0}, false},
        {4, {0, 0, 0, 1}, true},            // little-endian 0x01000000: still non-zero
        {5, {0, 0, 0, 1}, true},            // big-endian 1
        {5, {0, 0, 0, 0}, false},
        {4, {1, 0, 0}, false},              // wrong length
        {4, {1, 0, 0, 0, 0, 0, 0, 0}, false},
        {4, {}, false},
        {1, {'1', 0, 0, 0}, false},         // REG_SZ
        {11, {1, 0, 0, 0}, false},          // REG_QWORD-sized type codes are refused
        {12, {1, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry_value_prefers_light(c.type, c.data), c.light)
            << "type " << c.type << ", " << c.data.size() << " bytes";
    }
}

TEST(ThemePreference, PortalAnswerAndThemeName) {
    struct Case { std::optional<std::uint32_t> scheme; std::optional<std::string> theme; bool light; };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},      // no portal: dark
        {std::nullopt, "Adwaita", false},         // the theme alone decides nothing
        {1, "Adwaita", false},
        {2, "Adwaita-dark", true},                // an explicit preference beats the name
        {0, std::nullopt, true},
        {0, "Adwaita", true},
        {0, "Adwaita-dark", false},
        {0, "Yaru-DARK", false},
        {0, "Breeze-Dark ", false},
        {0, "Darkroom", true},                   // "dark" must end the name
        {0, "dark", false},
        {7, "Adwaita", true},                     // unknown values: no preference
    };
    for (const Case& c : cases) {
        EXPECT_EQ(color_scheme_prefers_light(c.scheme, c.theme), c.light)
            << (c.scheme ? std::to_string(*c.scheme) : "none") << " / " << c.theme.value_or("none");
    }
}

TEST(ThemePreference, SettingsIni) {
    struct Case { const char* text; std::optional<std::string> theme; };
    const Case cases[] = {
        {"[Settings]\ngtk-theme-name=Adwaita-dark\n", "Adwaita-dark"},
        {"[Settings]\r\ngtk-application-prefer-dark-theme=1\r\n gtk-theme-name = Arc \r\n", "Arc"},
        {"[Other]\ngtk-theme-name=Wrong\n[Settings]\ngtk-icon-theme-name=x\n", std::nullopt},
        {"# gtk-theme-name=Commented\n[Settings]\n;gtk-theme-name=Off\ngtk-theme-name=\"Quoted\"", "Quoted"},
        {"gtk-theme-name=NoGroup\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(gtk_theme_from_settings_ini(c.text), c.theme) << c.text;
}

}  // namespace
}  // namespace kalvo
