// Linux: the freedesktop settings portal's "color-scheme" over the session
// bus, with the GTK theme name as tie-breaker when the desktop states no
// preference. Every failure counts as dark.
#ifndef _WIN32
#include <systemd/sd-bus.h>

#include <time.h>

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
    ~BusRef() { sd_bus_close_unref(bus); }  // no flush: a stuck daemon must not hold us
};

struct MessageRef {
    sd_bus_message* message = nullptr;
    ~MessageRef() { sd_bus_message_unref(message); }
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

struct PendingCall {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    bool done = false;
    ~PendingCall() {
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
    }
};

int on_reply(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto* call = static_cast<PendingCall*>(userdata);
    call->done = true;
    if (sd_bus_message_is_method_error(message, nullptr)) {
        sd_bus_error_copy(&call->error, sd_bus_message_get_error(message));
    } else {
        call->reply = sd_bus_message_ref(message);
    }
    return 1;
}

std::uint64_t now_usec() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

// One portal call, driven by hand until it is answered or the time is up.
// The blocking sd_bus_call would also wait, unbounded, for a bus daemon
// that accepts the connection but never finishes the handshake.
bool call_portal(sd_bus* bus, const char* method, const char* ns, const char* key, PendingCall& call) {
    sd_bus_slot* slot = nullptr;
    if (sd_bus_call_method_async(bus, &slot, kPortalService, kPortalPath, kSettingsInterface, method, on_reply,
                                 &call, "ss", ns, key) < 0) {
        return false;
    }
    const std::uint64_t deadline = now_usec() + kCallTimeoutUsec;
    while (!call.done) {
        const std::uint64_t now = now_usec();
        if (now >= deadline) break;
        const int r = sd_bus_process(bus, nullptr);
        if (r < 0) break;
        if (r == 0 && sd_bus_wait(bus, deadline - now) < 0) break;
    }
    sd_bus_slot_unref(slot);  // a late answer is dropped
    return call.done;
}

// Calls ReadOne, then Read for portals older than version 2.
bool read_setting(sd_bus* bus, const char* ns, const char* key, MessageRef& reply) {
    for (const char* method : {"ReadOne", "Read"}) {
        PendingCall call;
        if (!call_portal(bus, method, ns, key, call)) return false;
        if (call.reply != nullptr) {
            reply.message = sd_bus_message_ref(call.reply);
            return true;
        }
        // A missing portal or key will not improve with the older method.
        if (!sd_bus_error_has_name(&call.error, SD_BUS_ERROR_UNKNOWN_METHOD)) return false;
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
