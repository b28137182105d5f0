// Linux: the freedesktop file-chooser portal over the session bus (sd-bus).
// The dialog answers through a Response signal on a request object whose
// path is known before the call (from our handle token), so the match is
// added first and no answer can slip past.
#ifndef _WIN32
#include <systemd/sd-bus.h>

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_dialog.hpp"

namespace kalvo {

namespace {

// Asks the desktop portal for a file and turns its messages into a DialogOutcome.
// PortalFileDialog::show derives the request path, subscribes to it, sends the call, then pumps
// the bus until on_response has run. The two callbacks write into one Pending on show's stack, and
// as they run inside sd_bus_process on the calling thread, no locking is needed. The small wrapper
// structs release their sd-bus objects in reverse order of declaration, so the order of show's
// locals matters. Unavailable lets a DialogChain try its next backend, while Failed and Cancelled
// end the search.
constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.FileChooser";
// The call itself (not the user's choice) must be answered promptly; a
// portal being started on demand takes a moment.
constexpr std::uint64_t kCallTimeoutUsec = 10'000'000;
// Longest sleep between two rounds of the waiting hooks: 20 ms, so an idle bus still calls them up
// to about 50 times a second.
constexpr std::uint64_t kWaitSliceUsec = 20'000;

struct Bus {
    sd_bus* bus = nullptr;
    // Closing does not write out what is still queued, which is why close_request flushes first.
    ~Bus() { sd_bus_close_unref(bus); }
};
struct Message {
    sd_bus_message* m = nullptr;
    ~Message() { sd_bus_message_unref(m); }
};
// Dropping a slot removes its match or pending call, after which its callback can no longer run.
struct Slot {
    sd_bus_slot* slot = nullptr;
    ~Slot() { sd_bus_slot_unref(slot); }
};
struct Error {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    ~Error() { sd_bus_error_free(&e); }
};

// Microseconds on the monotonic clock, so a change of the wall clock cannot stretch or cut the
// deadline in show. 5 s and 250,000,000 ns give 5,250,000.
std::uint64_t now_usec() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

struct Pending {
    bool replied = false;
    bool responded = false;
    Error error;
    // Anything but 0 counts as cancelled in show, so a signal whose code cannot be read does not
    // pass for a choice.
    std::uint32_t response = 2;
    std::string uri;
};

int on_reply(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto* pending = static_cast<Pending*>(userdata);
    pending->replied = true;
    // The error belongs to the message, which may be gone after the callback, so it is copied for
    // the loop in show to judge. A successful reply needs nothing more, as the handle is already
    // known.
    if (sd_bus_message_is_method_error(message, nullptr))
        sd_bus_error_copy(&pending->error.e, sd_bus_message_get_error(message));
    return 1;
}

// Response (u response, a{sv} results): the first of results["uris"].
int on_response(sd_bus_message* message, void* userdata, sd_bus_error*) {
    auto* pending = static_cast<Pending*>(userdata);
    // Set before parsing, so a malformed signal still ends the loop in show instead of leaving it
    // waiting.
    pending->responded = true;
    if (sd_bus_message_read(message, "u", &pending->response) < 0) return 1;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0) return 1;
    // Entering returns 0 at the end of the array, which ends the loop. An entry must be left again
    // before the next one can be read.
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(message, "s", &key) < 0) return 1;
        if (std::string_view(key) == "uris" && sd_bus_message_enter_container(message, 'v', "as") > 0) {
            if (sd_bus_message_enter_container(message, 'a', "s") > 0) {
                const char* uri = nullptr;
                if (sd_bus_message_read(message, "s", &uri) > 0 && uri != nullptr && pending->uri.empty())
                    pending->uri = uri;
                sd_bus_message_exit_container(message);
            }
            sd_bus_message_exit_container(message);
        } else {
            // Values under other keys must be stepped over, or leaving the entry would fail on
            // unread data.
            sd_bus_message_skip(message, "v");
        }
        sd_bus_message_exit_container(message);
    }
    return 1;
}

// The request object's path for our token: the unique name without ':'
// and with '.' turned into '_'.
std::string request_path(sd_bus* bus, const std::string& token) {
    // The unique name ":1.42" and token "kalvo5250000" give
    // "/org/freedesktop/portal/desktop/request/1_42/kalvo5250000". An empty result makes show
    // report Unavailable.
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || unique == nullptr) return {};
    std::string sender = unique[0] == ':' ? unique + 1 : unique;
    for (char& c : sender)
        if (c == '.') c = '_';
    return std::string(kPath) + "/request/" + sender + "/" + token;
}

// One dialog is open at a time, so the clock makes the token unique.
std::string next_token() { return "kalvo" + std::to_string(static_cast<unsigned long long>(now_usec())); }

int append_filter(sd_bus_message* m, const FileDialogRequest& request) {
    // Extensions "csv" and "tsv" become "*.csv" and "*.tsv" under one filter name. The 0 paired
    // with them below marks a glob; the portal uses 1 for a MIME type.
    std::vector<std::string> globs{"*." + request.filter_extension};
    for (const std::string& extension : request.more_extensions) globs.push_back("*." + extension);
    int r = sd_bus_message_open_container(m, 'r', "sa(us)");
    if (r >= 0) r = sd_bus_message_append(m, "s", request.filter_name.c_str());
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(us)");
    for (const std::string& glob : globs)
        if (r >= 0) r = sd_bus_message_append(m, "(us)", 0u, glob.c_str());
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

int append_options(sd_bus_message* m, const FileDialogRequest& request, const std::string& token) {
    // r carries the first negative result past the remaining steps, so the caller gets that error
    // and nothing is appended after it.
    int r = sd_bus_message_open_container(m, 'a', "{sv}");
    // Must be the token request_path was given; with another, the Response would come from a path
    // the match does not cover.
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "handle_token", "s", token.c_str());
    if (r >= 0) r = sd_bus_message_append(m, "{sv}", "modal", "b", 1);
    // Opened step by step because the value is a nested array: a list of filters, here with one
    // entry. Without an extension the option is left out, as the glob would be a bare "*.".
    if (r >= 0 && !request.filter_extension.empty()) {
        r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0) r = sd_bus_message_append(m, "s", "filters");
        if (r >= 0) r = sd_bus_message_open_container(m, 'v', "a(sa(us))");
        if (r >= 0) r = sd_bus_message_open_container(m, 'a', "(sa(us))");
        if (r >= 0) r = append_filter(m, request);
        if (r >= 0) r = sd_bus_message_close_container(m);
        if (r >= 0) r = sd_bus_message_close_container(m);
        if (r >= 0) r = sd_bus_message_close_container(m);
    }
    if (r >= 0 && request.kind == DialogKind::Save && !request.proposed_name.empty())
        r = sd_bus_message_append(m, "{sv}", "current_name", "s", request.proposed_name.c_str());
    // Empty for a folder that no longer exists, and then the portal picks the starting place.
    const std::string folder = existing_folder(request.start_folder);
    if (r >= 0 && !folder.empty()) {
        // A byte string with its terminating NUL, as the portal expects.
        r = sd_bus_message_open_container(m, 'e', "sv");
        if (r >= 0) r = sd_bus_message_append(m, "s", "current_folder");
        if (r >= 0) r = sd_bus_message_open_container(m, 'v', "ay");
        // "/home" goes out as 6 bytes. A D-Bus string must be valid UTF-8, which a Linux path need
        // not be.
        if (r >= 0) r = sd_bus_message_append_array(m, 'y', folder.c_str(), folder.size() + 1);
        if (r >= 0) r = sd_bus_message_close_container(m);
        if (r >= 0) r = sd_bus_message_close_container(m);
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    return r;
}

// Errors that mean "no portal file chooser here" rather than a broken one.
bool means_unavailable(const sd_bus_error& error) {
    // Matched by error name, not message text. A timeout counts too: a portal that does not answer
    // is treated as absent, so the next backend gets its turn.
    for (const char* name : {SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_UNKNOWN_METHOD, SD_BUS_ERROR_UNKNOWN_OBJECT,
                             SD_BUS_ERROR_UNKNOWN_INTERFACE, SD_BUS_ERROR_NAME_HAS_NO_OWNER, SD_BUS_ERROR_NO_REPLY,
                             SD_BUS_ERROR_TIMEOUT, "org.freedesktop.DBus.Error.Spawn.ChildExited",
                             "org.freedesktop.DBus.Error.Spawn.ExecFailed", "org.freedesktop.DBus.Error.Spawn.Failed",
                             "org.freedesktop.DBus.Error.Spawn.ServiceNotFound"}) {
        if (sd_bus_error_has_name(&error, name)) return true;
    }
    return false;
}

// Request.Close takes the dialog off the screen. Sent without waiting for
// the answer: the program is quitting and the bus connection closes next.
void close_request(sd_bus* bus, const std::string& handle) {
    Message close;
    if (sd_bus_message_new_method_call(bus, &close.m, kService, handle.c_str(), "org.freedesktop.portal.Request",
                                       "Close") < 0)
        return;
    sd_bus_message_set_expect_reply(close.m, 0);
    // Sending may just queue the message; the flush pushes it out before Bus closes the
    // connection.
    if (sd_bus_send(bus, close.m, nullptr) >= 0) sd_bus_flush(bus);
}

const DialogOutcome kUnavailable{DialogOutcome::Kind::Unavailable, {}, "xdg-desktop-portal"};

DialogOutcome failed(const std::string& why) { return {DialogOutcome::Kind::Failed, {}, "portal: " + why}; }

}  // namespace

DialogOutcome PortalFileDialog::show(const FileDialogRequest& request) {
    // Declared first so that it is destroyed last, after the slots and messages that refer to it.
    Bus bus;
    if (sd_bus_open_user(&bus.bus) < 0) return kUnavailable;
    const std::string token = next_token();
    const std::string handle = request_path(bus.bus, token);
    if (handle.empty()) return kUnavailable;

    // Both callbacks hold a pointer to this, so it must outlive the slots and is declared before
    // them.
    Pending pending;
    Slot match;
    if (sd_bus_match_signal(bus.bus, &match.slot, kService, handle.c_str(), "org.freedesktop.portal.Request",
                            "Response", on_response, &pending) < 0) {
        return kUnavailable;
    }
    Message call;
    const char* method = request.kind == DialogKind::Save ? "SaveFile" : "OpenFile";
    // The empty first string is the parent window handle: the dialog is tied to no window.
    if (sd_bus_message_new_method_call(bus.bus, &call.m, kService, kPath, kInterface, method) < 0 ||
        sd_bus_message_append(call.m, "ss", "", request.title.c_str()) < 0 ||
        append_options(call.m, request, token) < 0) {
        return failed("cannot build the request");
    }
    Slot reply;
    // Does not wait for the answer; an error or timeout arrives through on_reply like an ordinary
    // reply.
    if (sd_bus_call_async(bus.bus, &reply.slot, call.m, on_reply, &pending, kCallTimeoutUsec) < 0) return kUnavailable;

    // The reply first (bounded), then the user's answer (unbounded).
    const std::uint64_t deadline = now_usec() + kCallTimeoutUsec;
    // The signal may overtake the method reply, so the wait ends on responded alone.
    while (!pending.responded) {
        if (!pending.replied && now_usec() >= deadline) return kUnavailable;
        if (pending.replied && sd_bus_error_is_set(&pending.error.e)) {
            if (means_unavailable(pending.error.e)) return kUnavailable;
            return failed(pending.error.e.message ? pending.error.e.message : pending.error.e.name);
        }
        const int r = sd_bus_process(bus.bus, nullptr);
        // Before the reply another backend may still take over; after it, a lost bus is Failed and
        // stops the chain.
        if (r < 0) return pending.replied ? failed("the session bus went away") : kUnavailable;
        // Something was handled, so the flags and the queue are looked at again before sleeping.
        if (r > 0) continue;
        if (sd_bus_wait(bus.bus, kWaitSliceUsec) < 0) return failed("the session bus went away");
        if (while_waiting_) while_waiting_();
        if (stop_waiting_ && stop_waiting_()) {
            close_request(bus.bus, handle);
            return {DialogOutcome::Kind::Cancelled, {}, {}};
        }
    }
    if (pending.response != 0) return {DialogOutcome::Kind::Cancelled, {}, {}};
    // Also empty when the portal reported success but on_response found no URI.
    const std::string path = path_from_file_uri(pending.uri);
    if (path.empty()) return failed("no local file was chosen");
    return {DialogOutcome::Kind::Chosen, std::filesystem::path(path), {}};
}

}  // namespace kalvo
#endif
