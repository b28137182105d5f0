// The file-chooser portal over a private session bus with a fake portal:
// what the request carries, the answer read from the Response signal (a
// chosen file, cancelled, ended), and a bus without a file chooser.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/file_dialog.hpp"
#include "test_settings_temp_dir.hpp"

namespace kalvo {
namespace {

namespace fs = std::filesystem;
using Kind = DialogOutcome::Kind;

// What the fake portal answers and what it was asked.
struct FakeChooser {
    std::uint32_t response = 0;
    // When empty, the Response signal carries no "uris" entry at all.
    std::string uri;
    // Seen in the last request:
    std::string method, title, current_name, current_folder, filter_name, filter_glob;
    bool modal = false;
};

// Walks the a{sv} options of a portal call and copies the known ones into the chooser, and the
// handle token into its own argument. Each value must be consumed in full, since sd-bus refuses to
// leave a container that still has unread content. Strings read from the message point into its
// memory, so they are copied into std::string at once.
int read_options(sd_bus_message* m, FakeChooser& chooser, std::string& token) {
    if (sd_bus_message_enter_container(m, 'a', "{sv}") < 0) return -EINVAL;
    // Entering returns a positive number for each dictionary entry and 0 at the end of the array,
    // which ends the loop.
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char* key = nullptr;
        sd_bus_message_read(m, "s", &key);
        const std::string k = key;
        const char* text = nullptr;
        if (k == "handle_token" || k == "current_name") {
            sd_bus_message_read(m, "v", "s", &text);
            (k == "handle_token" ? token : chooser.current_name) = text;
        } else if (k == "modal") {
            // sd-bus stores a D-Bus boolean in an int, so it cannot be read straight into the bool
            // field.
            int b = 0;
            sd_bus_message_read(m, "v", "b", &b);
            chooser.modal = b != 0;
        } else if (k == "current_folder") {
            // The folder travels as a byte array, not as a string. Assigning with the size keeps a
            // terminating zero byte, which the first test expects to find.
            const void* bytes = nullptr;
            size_t size = 0;
            sd_bus_message_enter_container(m, 'v', "ay");
            sd_bus_message_read_array(m, 'y', &bytes, &size);
            chooser.current_folder.assign(static_cast<const char*>(bytes), size);
            sd_bus_message_exit_container(m);
        } else if (k == "filters") {
            // Enters the variant, the list of filters and its first filter, then reads that
            // filter's name and a pattern list of exactly one element. The three exits below undo
            // the three entries in reverse order.
            sd_bus_message_enter_container(m, 'v', "a(sa(us))");
            sd_bus_message_enter_container(m, 'a', "(sa(us))");
            sd_bus_message_enter_container(m, 'r', "sa(us)");
            const char* name = nullptr;
            const char* glob = nullptr;
            std::uint32_t kind = 0;
            sd_bus_message_read(m, "s", &name);
            sd_bus_message_read(m, "a(us)", 1, &kind, &glob);
            chooser.filter_name = name;
            chooser.filter_glob = glob;
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
            sd_bus_message_exit_container(m);
        } else {
            // Options the tests do not look at still have to be stepped over, or leaving the entry
            // would fail.
            sd_bus_message_skip(m, "v");
        }
        sd_bus_message_exit_container(m);
    }
    return sd_bus_message_exit_container(m);
}

// Serves both SaveFile and OpenFile on the server thread: records the request, replies with the
// request's object path, then sends the Response signal on that path at once, as if the user had
// already answered. The userdata is the fixture's chooser, registered with the vtable in serve().
int on_choose(sd_bus_message* call, void* userdata, sd_bus_error*) {
    auto& chooser = *static_cast<FakeChooser*>(userdata);
    chooser.method = sd_bus_message_get_member(call);
    const char* parent = nullptr;
    const char* title = nullptr;
    if (sd_bus_message_read(call, "ss", &parent, &title) < 0) return -EINVAL;
    chooser.title = title;
    std::string token;
    if (read_options(call, chooser, token) < 0) return -EINVAL;
    // The object path is built from the caller's unique name without its colon and with dots
    // turned into underscores: ":1.42" with token "t" ends in "/1_42/t".
    std::string sender = sd_bus_message_get_sender(call) + 1;
    for (char& c : sender)
        if (c == '.') c = '_';
    const std::string path = "/org/freedesktop/portal/desktop/request/" + sender + "/" + token;
    sd_bus* bus = sd_bus_message_get_bus(call);
    // The reply is sent before the signal, so the caller has the path in hand by the time Response
    // arrives.
    const int r = sd_bus_reply_method_return(call, "o", path.c_str());
    if (chooser.uri.empty()) {
        sd_bus_emit_signal(bus, path.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                           chooser.response, 0);
    } else {
        // After the response code come one dictionary entry, its key, the variant's type "as", the
        // array length 1 and the URI.
        sd_bus_emit_signal(bus, path.c_str(), "org.freedesktop.portal.Request", "Response", "ua{sv}",
                           chooser.response, 1, "uris", "as", 1, chooser.uri.c_str());
    }
    return r;
}

// Both methods share one handler, which tells them apart by the member name of the call.
const sd_bus_vtable kChooser[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SaveFile", "ssa{sv}", "o", on_choose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", on_choose, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END};
// An interface without methods, for a portal that owns its bus name but offers no file chooser.
const sd_bus_vtable kOtherInterface[] = {SD_BUS_VTABLE_START(0), SD_BUS_VTABLE_END};

// Starts a private dbus-daemon for each test and points the session bus variable at it. A test
// first fills in the chooser, then calls serve() to put the fake portal on that bus from a second
// thread, and then shows the real PortalFileDialog. What the chooser recorded is read after show()
// returns.
class PortalDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the daemon reads it. The policy lets a client own any name, which the fake portal
        // needs in order to take the portal's name.
        std::ofstream(dir_ / "bus.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
               "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        // With --fork the daemon goes to the background, so the shell can end and pclose()
        // returns. Both values are printed to standard output, the address first and the process
        // id second, which is the order of the two reads below.
        const std::string command = "dbus-daemon --config-file=" + (dir_ / "bus.conf").string() +
                                    " --fork --print-address=1 --print-pid=1";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        char line[512];
        if (std::fgets(line, sizeof line, out) != nullptr) address_ = line;
        if (std::fgets(line, sizeof line, out) != nullptr) daemon_pid_ = std::atoi(line);
        pclose(out);
        while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
        // Without a dbus-daemon the shell still starts but prints neither line, so the address
        // stays empty and the test is skipped instead of failing. TearDown runs even then.
        if (address_.empty() || daemon_pid_ <= 0) GTEST_SKIP() << "dbus-daemon could not start";
        bus_env_.emplace("DBUS_SESSION_BUS_ADDRESS", address_);
    }
    void TearDown() override {
        stop_ = true;
        // The server thread is joined before the daemon ends, so it leaves its loop while the bus
        // is still there. It is not joinable in a test that started no server or has already
        // joined it.
        if (server_.joinable()) server_.join();
        // The check matters because kill() with process id 0 would signal the whole process group
        // of the tests.
        if (daemon_pid_ > 0) kill(daemon_pid_, SIGTERM);
    }

    // Runs the fake portal on its own thread and returns once it has its bus name or has failed to
    // get it. An earlier server must be joined first, since assigning to a thread that is still
    // joinable ends the program.
    void serve(bool with_chooser) {
        ready_ = false;
        server_ = std::thread([this, with_chooser] {
            sd_bus* bus = nullptr;
            // The steps run in order and stop at the first failure. The object is registered
            // before the name is requested, so whoever finds the name can already call it.
            const bool ok = sd_bus_new(&bus) >= 0 && sd_bus_set_address(bus, address_.c_str()) >= 0 &&
                            sd_bus_set_bus_client(bus, 1) >= 0 && sd_bus_start(bus) >= 0 &&
                            sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/portal/desktop",
                                                     with_chooser ? "org.freedesktop.portal.FileChooser"
                                                                  : "org.freedesktop.portal.Settings",
                                                     with_chooser ? kChooser : kOtherInterface, &chooser) >= 0 &&
                            sd_bus_request_name(bus, "org.freedesktop.portal.Desktop", 0) >= 0;
            // Set before ready_, because the waiting thread reads it as soon as ready_ turns true.
            serving_ = ok;
            ready_ = true;
            while (ok && !stop_) {
                const int r = sd_bus_process(bus, nullptr);
                if (r < 0) break;
                // Waits only when nothing is pending, and for 20,000 microseconds at most, so a
                // stop request is noticed within about 20 ms.
                if (r == 0) sd_bus_wait(bus, 20'000);
            }
            sd_bus_flush_close_unref(bus);
        });
        while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(serving_);
    }

    test::TempDir dir_;
    std::string address_;
    int daemon_pid_ = 0;
    // Optional because the address is known only after the daemon has started.
    std::optional<test::EnvVar> bus_env_;
    std::thread server_;
    // Shared between the test thread and the server thread, hence atomic.
    std::atomic<bool> stop_{false}, ready_{false}, serving_{false};
    FakeChooser chooser;
};

TEST_F(PortalDialogTest, ChosenFileFromTheResponse) {
    chooser.uri = "file:///tmp/a%20b/keywords.csv";
    serve(true);
    int pumps = 0;
    PortalFileDialog portal([&] { ++pumps; });
    const FileDialogRequest request{DialogKind::Save, "키워드 결과 저장", "CSV", "csv", "keywords.csv",
                                    dir_.path().string()};
    const DialogOutcome outcome = portal.show(request);
    EXPECT_EQ(outcome.kind, Kind::Chosen);
    EXPECT_EQ(outcome.path, "/tmp/a b/keywords.csv");
    EXPECT_EQ(chooser.method, "SaveFile");
    EXPECT_EQ(chooser.title, "키워드 결과 저장");
    EXPECT_EQ(chooser.current_name, "keywords.csv");
    // The folder arrives with its terminating zero byte, so the expected value needs one too.
    EXPECT_EQ(chooser.current_folder, dir_.path().string() + std::string(1, '\0'));
    EXPECT_EQ(chooser.filter_name, "CSV");
    EXPECT_EQ(chooser.filter_glob, "*.csv");
    EXPECT_TRUE(chooser.modal);
}

TEST_F(PortalDialogTest, OpenWithoutStartFolderOrName) {
    chooser.uri = "file:///w.json";
    serve(true);
    PortalFileDialog portal({});
    const FileDialogRequest request{DialogKind::Open, "작업 세트 불러오기", "JSON", "json", "", "/no/such/folder"};
    EXPECT_EQ(portal.show(request).path, "/w.json");
    EXPECT_EQ(chooser.method, "OpenFile");
    EXPECT_EQ(chooser.current_name, "");
    EXPECT_EQ(chooser.current_folder, "");  // a missing folder is not passed
}

TEST_F(PortalDialogTest, ResponsesOneAndTwoAreCancelled) {
    for (std::uint32_t response : {1u, 2u}) {
        // The URI stays empty, so the signal carries only the response code and that code alone
        // must lead to Cancelled.
        chooser.response = response;
        serve(true);
        PortalFileDialog portal({});
        EXPECT_EQ(portal.show({DialogKind::Save, "t", "TXT", "txt", "k.txt", ""}).kind, Kind::Cancelled) << response;
        // Ends this round's server by hand: its connection closes and frees the portal name for
        // the next round. The flag is then cleared, or the next server would leave its loop at
        // once.
        stop_ = true;
        server_.join();
        stop_ = false;
    }
}

TEST_F(PortalDialogTest, PortalWithoutFileChooserIsUnavailable) {
    // The portal name has an owner, but the object lacks the file chooser interface, so the call
    // is answered with an error.
    serve(false);
    PortalFileDialog portal({});
    EXPECT_EQ(portal.show({DialogKind::Save, "t", "TXT", "txt", "k.txt", ""}).kind, Kind::Unavailable);
}

TEST_F(PortalDialogTest, NoPortalIsUnavailable) {
    // No serve() here: the bus runs, but nobody owns the portal name, and the bus configuration
    // lists no services that could be started for it.
    PortalFileDialog portal({});
    EXPECT_EQ(portal.show({DialogKind::Open, "t", "JSON", "json", "", ""}).kind, Kind::Unavailable);
}

}  // namespace
}  // namespace kalvo
#endif
