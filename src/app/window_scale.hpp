// The window on a scaled display: the scale its fonts are baked at, the
// toolkit's view of the window in points, and the events after which the
// scale may have changed (a move to another monitor, a resize).
#pragma once

#include <SDL.h>
#include <imgui.h>

namespace kalvo {

// The smallest window, in points.
inline constexpr int kMinWindowWidth = 800;
inline constexpr int kMinWindowHeight = 600;

// Pixels per point of the display `window` is on (the platform layer's
// answer for its native window).
float window_display_scale(SDL_Window* window);

// SDL lays the window out in points where the system scales windows
// (Windows with its DPI hint, Wayland): the drawable is then larger than
// the window. Where the window system counts in pixels (X11), this makes
// the toolkit see the window in points all the same, after the backend's
// NewFrame: display size and mouse in points, framebuffer scale `scale`.
// Every size in the drawing code is then points on every system.
void lay_out_in_points(ImGuiIO& io, float scale);

// The factor from points to window-system units: `scale` where SDL counts
// in pixels, 1 where it already counts in points.
float window_units_per_point(SDL_Window* window, float scale);

// After the scale changed from `before` to `after` where SDL counts in
// pixels (X11), the window is resized to keep its size in points, its
// minimum size with it; elsewhere the system resizes it itself.
void keep_size_in_points(SDL_Window* window, float before, float after);

// Notes, from SDL's event stream, the events after which the display
// scale may differ; take() answers whether one came since the last call.
class DisplayScaleWatch {
public:
    DisplayScaleWatch();
    ~DisplayScaleWatch();
    DisplayScaleWatch(const DisplayScaleWatch&) = delete;
    DisplayScaleWatch& operator=(const DisplayScaleWatch&) = delete;
    bool take();

private:
    static int on_event(void* self, SDL_Event* event);
    bool changed_ = false;
};

}  // namespace kalvo
