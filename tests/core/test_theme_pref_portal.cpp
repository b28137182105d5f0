// The desktop preference read over D-Bus: a private session bus with a fake
// settings portal answering in the shapes real portals use (ReadOne, the
// older Read with a doubly wrapped variant, no portal, a portal that hangs).
#ifndef _WIN32  // the settings portal over D-Bus: Linux only
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/theme_preference.hpp"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

// The cases fill this by position, so the field order matters. The message handlers receive a
// pointer to it.
struct PortalAnswers {
    bool has_read_one = true;               // false: only the older Read method
    std::optional<std::uint32_t> scheme;    // none: the key is unknown to the portal
    std::optional<std::string> gtk_theme;   // none: the key is unknown to the portal
    bool hang = false;                      // answer only after a long delay
};

// Shared body of both portal methods. A setting that has no value in answers gets a NotFound
// error, which the client must tell apart from a value of 0.
int reply_setting(sd_bus_message* call, const PortalAnswers& answers, bool wrapped_twice) {
    const char* ns = nullptr;
    const char* key = nullptr;
    if (sd_bus_message_read(call, "ss", &ns, &key) < 0) return -EINVAL;
    // This blocks the thread that serves the bus, so no other call is answered meanwhile and
    // stop_portal has to wait the delay out.
    if (answers.hang) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string setting = std::string(ns) + " " + key;
    if (setting == "org.freedesktop.appearance color-scheme" && answers.scheme) {
        // The first "v" is the reply's signature and each following type describes what the
        // variant holds: "v", "u" is a number in one variant, "v", "v", "u" a number in a variant
        // inside another.
        return wrapped_twice ? sd_bus_reply_method_return(call, "v", "v", "u", *answers.scheme)
                             : sd_bus_reply_method_return(call, "v", "u", *answers.scheme);
    }
    if (setting == "org.gnome.desktop.interface gtk-theme" && answers.gtk_theme) {
        return wrapped_twice ? sd_bus_reply_method_return(call, "v", "v", "s", answers.gtk_theme->c_str())
                             : sd_bus_reply_method_return(call, "v", "s", answers.gtk_theme->c_str());
    }
    return sd_bus_reply_method_errorf(call, "org.freedesktop.portal.Error.NotFound", "no such setting");
}

int on_read_one(sd_bus_message* call, void* answers, sd_bus_error*) {
    return reply_setting(call, *static_cast<PortalAnswers*>(answers), false);
}
int on_read(sd_bus_message* call, void* answers, sd_bus_error*) {
    return reply_setting(call, *static_cast<PortalAnswers*>(answers), true);
}

const sd_bus_vtable kCurrentPortal[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("ReadOne", "ss", "v", on_read_one, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Read", "ss", "v", on_read, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};
// Without ReadOne in the table, sd-bus answers that call with an error, so the client has to go on
// to Read and unwrap two variants.
const sd_bus_vtable kOldPortal[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Read", "ss", "v", on_read, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};

// A dbus-daemon of our own, made the session bus of this process, and an
// empty config folder (no GTK settings.ini unless a test writes one).
class PrivateSessionBus : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kalvo-portal-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        config_ = mkdtemp(pattern.data());
        // No service directories: nothing on this machine gets activated
        // in place of the fake portal.
        std::ofstream(config_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
               "</busconfig>\n";
        // With --fork the daemon moves to the background and the launched command ends, so pclose
        // below does not wait for the daemon's whole life. Address and process id both go to
        // standard output, one per line and in that order.
        const std::string command =
            "dbus-daemon --config-file=" + (config_ / "bus.conf").string() + " --fork --print-address=1 --print-pid=1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        char line[512];
        if (std::fgets(line, sizeof line, out) != nullptr) address_ = line;
        if (std::fgets(line, sizeof line, out) != nullptr) daemon_pid_ = std::atoi(line);
        pclose(out);
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
        // A machine without a working dbus-daemon skips these tests instead of failing them.
        if (address_.empty() || daemon_pid_ <= 0) GTEST_SKIP() << "dbus-daemon could not start";
        // The old values have to be saved before the two setenv calls below overwrite them.
        save_env("DBUS_SESSION_BUS_ADDRESS", old_bus_);
        save_env("XDG_CONFIG_HOME", old_config_);
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }

    void TearDown() override {
        // The portal thread goes first, while its bus is still running; the daemon is ended after
        // that. The call does nothing if no portal was started or it was already stopped.
        stop_portal();
        restore_env("DBUS_SESSION_BUS_ADDRESS", old_bus_);
        restore_env("XDG_CONFIG_HOME", old_config_);
        // The check matters because kill treats zero and negative ids as process groups.
        if (daemon_pid_ > 0) kill(daemon_pid_, SIGTERM);
        std::error_code ec;
        if (!config_.empty()) fs::remove_all(config_, ec);
    }

    // Needs any earlier portal to be stopped: assigning to a std::thread that is still joinable
    // ends the program. The answers and flags are set before the thread starts, since serve reads
    // them at once and the handlers keep using answers_ through a pointer.
    void start_portal(const PortalAnswers& answers) {
        answers_ = answers;
        stop_ = false;
        ready_ = false;
        server_ = std::thread([this] { serve(); });
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // ready_ only says that the setup has finished; serving_ says whether it worked.
        ASSERT_TRUE(serving_) << "fake portal could not take its name";
    }

    void stop_portal() {
        stop_ = true;
        // Joining takes up to about 50 ms when the portal is idle, the longest that serve waits
        // before it looks at stop_ again.
        if (server_.joinable()) server_.join();
    }

    void write_gtk_settings(const std::string& text) {
        fs::create_directories(config_ / "gtk-3.0");
        std::ofstream(config_ / "gtk-3.0" / "settings.ini") << text;
    }

private:
    // Runs on its own thread with its own connection, so that it can answer while the test thread
    // is blocked inside system_prefers_light.
    void serve() {
        sd_bus* bus = nullptr;
        // The chain stops at the first failure. The object is registered before the name is
        // requested, so a client that finds the name also finds the methods.
        bool ok = sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address_.c_str()) >= 0 &&
                  sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0 &&
                  sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/portal/desktop",
                                           "org.freedesktop.portal.Settings",
                                           answers_.has_read_one ? kCurrentPortal : kOldPortal, &answers_) >= 0 &&
                  sd_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0) >= 0;
        // Has to be stored before ready_, because start_portal reads serving_ as soon as it sees
        // ready_.
        serving_ = ok;
        ready_ = true;
        while (ok && !stop_) {
            // A positive result means something was handled and more may be queued, so the loop
            // runs again at once. Zero means idle, and it then waits at most 50,000 microseconds.
            const int r = sd_bus_process(bus, nullptr);
            if (r < 0) break;
            if (r == 0) sd_bus_wait(bus, 50'000);
        }
        // Sends replies still queued, then closes the connection. That gives up the portal name,
        // which the next start_portal has to claim again. A null bus is accepted.
        sd_bus_flush_close_unref(bus);
    }

    static void save_env(const char* name, std::optional<std::string>& slot) {
        // The text is copied because a later setenv may invalidate the pointer. An empty slot
        // records that the variable was not set, and restore_env then unsets it.
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void restore_env(const char* name, const std::optional<std::string>& slot) {
        if (slot) setenv(name, slot->c_str(), 1); else unsetenv(name);
    }

    std::string address_;
    int daemon_pid_ = 0;
    fs::path config_;
    std::optional<std::string> old_bus_, old_config_;
    PortalAnswers answers_;
    std::thread server_;
    // These are touched by both threads while the portal runs, hence atomic.
    std::atomic<bool> stop_{false}, ready_{false}, serving_{false};
};

TEST_F(PrivateSessionBus, NoPortalMeansDark) {
    EXPECT_FALSE(system_prefers_light());
}

TEST_F(PrivateSessionBus, PortalAnswers) {
    struct Case { const char* what; PortalAnswers answers; bool light; };
    // As scheme, 1 is dark, 2 is light and 0 is no preference. Only with 0 does the theme name
    // decide, and a missing color-scheme key gives dark.
    const Case cases[] = {
        {"ReadOne light", {true, 2u, std::nullopt, false}, true},
        {"ReadOne dark", {true, 1u, "Adwaita", false}, false},
        {"Read only, light, wrapped twice", {false, 2u, std::nullopt, false}, true},
        {"no preference, light theme", {true, 0u, "Adwaita", false}, true},
        {"no preference, dark theme", {true, 0u, "Adwaita-Dark", false}, false},
        {"old portal, no preference, dark theme", {false, 0u, "Yaru-dark", false}, false},
        {"no color-scheme key", {true, std::nullopt, std::nullopt, false}, false},
    };
    for (const Case& c : cases) {
        // Each case needs its own start, because serve picks the method table once, during setup.
        start_portal(c.answers);
        EXPECT_EQ(system_prefers_light(), c.light) << c.what;
        stop_portal();
    }
}

TEST_F(PrivateSessionBus, NoPreferenceFallsBackToGtkSettingsFile) {
    write_gtk_settings("[Settings]\ngtk-theme-name=Arc-Dark\n");
    // The portal has no preference and does not know the theme key either, so settings.ini is the
    // only source left.
    start_portal({true, 0u, std::nullopt, false});
    EXPECT_FALSE(system_prefers_light());
    stop_portal();
    // The second answer differs from the first within one process, so the file has to be read anew
    // on each call.
    write_gtk_settings("[Settings]\ngtk-theme-name=Arc\n");
    start_portal({true, 0u, std::nullopt, false});
    EXPECT_TRUE(system_prefers_light());
}

TEST_F(PrivateSessionBus, HangingPortalCountsAsNoAnswer) {
    // The portal would say light, but only long after the call gave up.
    start_portal({true, 2u, std::nullopt, true});
    // Passes only if the client's time limit is shorter than the portal's 1500 ms delay, since the
    // late answer would be light.
    EXPECT_FALSE(system_prefers_light());
}

TEST_F(PrivateSessionBus, SilentBusDaemonCountsAsNoAnswer) {
    // A socket that takes the connection but never completes the handshake.
    const fs::path socket_path = fs::temp_directory_path() / ("kalvo-silent-" + std::to_string(getpid()));
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::snprintf(where.sun_path, sizeof where.sun_path, "%s", socket_path.c_str());
    // bind fails if a file with this name exists, so a leftover is removed first.
    fs::remove(socket_path);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    // The kernel completes connections to a listening socket even though accept is never called,
    // so the client connects and then waits for a reply that does not come.
    ASSERT_EQ(listen(listener, 4), 0);
    // Replaces the address set in SetUp; TearDown still restores the one from before the test.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket_path.string()).c_str(), 1);
    EXPECT_FALSE(system_prefers_light());
    close(listener);
    // Closing a Unix socket leaves its file in place.
    fs::remove(socket_path);
}

}  // namespace
}  // namespace kalvo
#endif
