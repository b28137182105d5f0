// Video driver choice before SDL starts.
#include "app/video_driver.hpp"

namespace kalvo {

namespace {
bool set(const char* variable) { return variable != nullptr && *variable != '\0'; }
}  // namespace

std::optional<std::string> video_driver_hint(const char* sdl_videodriver, const char* wayland_display) {
    if (set(sdl_videodriver) || set(wayland_display)) return std::nullopt;
    return "x11";
}

}  // namespace kalvo
