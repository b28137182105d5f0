// Which video driver SDL may use. Left to itself SDL probes every driver it
// knows in turn, and probing Wayland without a compositor makes libwayland
// print its own complaint on standard error before the program can report
// that there is no display.
#pragma once

#include <optional>
#include <string>

namespace kalvo {

// The driver to ask SDL for, given the environment's SDL_VIDEODRIVER and
// WAYLAND_DISPLAY (null when unset): none (SDL's own order) when the user
// chose a driver or a Wayland compositor is named; otherwise X11 alone.
std::optional<std::string> video_driver_hint(const char* sdl_videodriver, const char* wayland_display);

}  // namespace kalvo
