// Drives the desktop guard against a real X server: an oversized request
// the server refuses (as a clipboard copy of tens of megabytes once was)
// must be reported and survived, and kept for the window's toast.
// Prints one line per check ("ok: ..." or "FAIL: ..."); exit status 0 when
// all hold. Usage (with DISPLAY set): kalvo_guard_probe
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop_guard.hpp"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("FAIL: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    int failures = 0;
    auto check = [&](bool ok, const std::string& what) {
        std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
        failures += ok ? 0 : 1;
    };
    {
        kalvo::DesktopGuard guard([] {});
        Display* display = XOpenDisplay(nullptr);
        check(display != nullptr, "display opened");
        if (display != nullptr) {
            // Far beyond the largest request the server takes (16 MiB).
            std::vector<unsigned char> text(40u << 20, 'a');
            XChangeProperty(display, DefaultRootWindow(display), XA_CUT_BUFFER0, XA_STRING, 8, PropModeReplace,
                            text.data(), static_cast<int>(text.size()));
            XSync(display, False);
            check(true, "the refused request did not end the process");
            const auto refused = guard.take_refused_clipboard();
            check(refused.has_value(), "the refusal is kept for the window: " + refused.value_or("(nothing)"));
            check(!guard.take_refused_clipboard(), "and handed out once");
            XCloseDisplay(display);
        }
    }
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
