// Keeps the user's work when the desktop fails under the window or the
// process is asked to end. While a DesktopGuard lives:
//  - an X protocol error (a refused request, such as an oversized clipboard
//    property) is reported on stderr and the program goes on; a refused
//    clipboard request is kept for the window to show, and the event loop
//    is woken so it does;
//  - when the display connection is lost, `save_before_exit` runs (it
//    writes the session and the settings) before the process ends, since
//    the window system library ends it after that;
//  - SIGTERM, SIGHUP (logout) and SIGINT become an ordinary quit event, so
//    the event loop ends and the exit hook runs as after a window close.
// One guard at a time. Where there is no X11 (Windows) it does nothing: the
// system's session-end messages already arrive as quit events.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kalvo {

class DesktopGuard {
public:
    explicit DesktopGuard(std::function<void()> save_before_exit);
    ~DesktopGuard();
    DesktopGuard(const DesktopGuard&) = delete;
    DesktopGuard& operator=(const DesktopGuard&) = delete;

    // The window system's description of the last request refused for its
    // size (the clipboard's) since the previous call, if any.
    std::optional<std::string> take_refused_clipboard();
};

}  // namespace kalvo
