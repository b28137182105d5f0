// The display scale on X11: the Xft.dpi resource on the root window (what
// GNOME, KDE and xrdb set for a scaled desktop), read fresh at every call
// so a change made while the program runs is seen on the next look; then
// GDK_SCALE, the integer scale GTK desktops export.
#if !defined(_WIN32)
#include "platform/display_scale.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace kalvo {
namespace {

std::optional<double> xft_dpi_scale(Display* display) {
    if (display == nullptr) return std::nullopt;
    const Atom property = XInternAtom(display, "RESOURCE_MANAGER", True);
    if (property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // 64 KiB of resources is far more than any desktop sets.
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 16384, False, XA_STRING, &type, &format,
                           &items, &after, &data) != Success)
        return std::nullopt;
    std::optional<double> scale;
    if (data != nullptr && format == 8)
        scale = scale_from_xft_dpi(std::string_view(reinterpret_cast<const char*>(data), items));
    if (data != nullptr) XFree(data);
    return scale;
}

}  // namespace

double display_scale(const NativeWindow& window) {
    if (const auto forced = scale_from_text(std::getenv("KALVO_DISPLAY_SCALE"))) return *forced;
    if (const auto xft = xft_dpi_scale(static_cast<Display*>(window.x11_display))) return *xft;
    if (const auto gdk = scale_from_text(std::getenv("GDK_SCALE"))) return *gdk;
    return 1.0;
}

}  // namespace kalvo
#endif
