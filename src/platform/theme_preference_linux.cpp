// Linux: the freedesktop settings portal's "color-scheme" over the session
// bus, with the GTK theme name as tie-breaker when the desktop states no
// preference. Every failure counts as dark.
#ifndef _WIN32
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/theme_preference.hpp"

namespace kalvo {

namespace {

// A slow or absent portal must not hold up start-up or a theme switch.
constexpr std::uint64_t kCallTimeoutUsec = 250'000;

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";

struct BusRef {
    sd_bus* bus = nullptr;
    ~BusRef() { sd_bus_flush_close_unref(bus); }
};

struct MessageRef {
    sd_bus_message* message = nullptr;
    ~MessageRef() { sd_bus_message_unref(message); }
};

struct ErrorRef {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~ErrorRef() { sd_bus_error_free(&error); }
};

// The reply's value with every variant around it unwrapped: ReadOne wraps
// it once, the older Read twice.
bool enter_variants(sd_bus_message* reply, char& type) {
    for (int depth = 0; depth < 4; ++depth) {
        const char* contents = nullptr;
        if (sd_bus_message_peek_type(reply, &type, &contents) <= 0) return false;
        if (type != SD_BUS_TYPE_VARIANT) return true;
        if (sd_bus_message_enter_container(reply, SD_BUS_TYPE_VARIANT, contents) < 0) return false;
    }
    return false;
}

// Calls ReadOne, then Read for portals older than version 2.
bool read_setting(sd_bus* bus, const char* ns, const char* key, MessageRef& reply) {
    for (const char* method : {"ReadOne", "Read"}) {
        ErrorRef error;
        if (sd_bus_call_method(bus, kPortalService, kPortalPath, kSettingsInterface, method, &error.error,
                               &reply.message, "ss", ns, key) >= 0) {
            return true;
        }
        // Timeouts and a missing portal will not improve with the older method.
        if (!sd_bus_error_has_name(&error.error, SD_BUS_ERROR_UNKNOWN_METHOD)) return false;
    }
    return false;
}

std::optional<std::uint32_t> read_color_scheme(sd_bus* bus) {
    MessageRef reply;
    if (!read_setting(bus, "org.freedesktop.appearance", "color-scheme", reply)) return std::nullopt;
    char type = 0;
    if (!enter_variants(reply.message, type)) return std::nullopt;
    if (type == SD_BUS_TYPE_UINT32) {
        std::uint32_t value = 0;
        if (sd_bus_message_read_basic(reply.message, type, &value) > 0) return value;
    } else if (type == SD_BUS_TYPE_INT32) {
        std::int32_t value = 0;
        if (sd_bus_message_read_basic(reply.message, type, &value) > 0 && value >= 0) {
            return static_cast<std::uint32_t>(value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> read_portal_gtk_theme(sd_bus* bus) {
    MessageRef reply;
    if (!read_setting(bus, "org.gnome.desktop.interface", "gtk-theme", reply)) return std::nullopt;
    char type = 0;
    const char* text = nullptr;
    if (!enter_variants(reply.message, type) || type != SD_BUS_TYPE_STRING) return std::nullopt;
    if (sd_bus_message_read_basic(reply.message, type, &text) <= 0 || text == nullptr) return std::nullopt;
    return std::string(text);
}

std::optional<std::string> read_settings_ini_gtk_theme() {
    std::string folder;
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    if (config_home != nullptr && config_home[0] == '/') {
        folder = config_home;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        folder = std::string(home) + "/.config";
    } else {
        return std::nullopt;
    }
    std::ifstream in(folder + "/gtk-3.0/settings.ini", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return gtk_theme_from_settings_ini(text.str());
}

}  // namespace

bool system_prefers_light() {
    BusRef bus;
    if (sd_bus_open_user(&bus.bus) < 0) return false;
    sd_bus_set_method_call_timeout(bus.bus, kCallTimeoutUsec);
    const std::optional<std::uint32_t> scheme = read_color_scheme(bus.bus);
    if (scheme && *scheme != 1 && *scheme != 2) {
        std::optional<std::string> theme = read_portal_gtk_theme(bus.bus);
        if (!theme) theme = read_settings_ini_gtk_theme();
        return color_scheme_prefers_light(scheme, theme);
    }
    return color_scheme_prefers_light(scheme, std::nullopt);
}

}  // namespace kalvo
#endif
