// The window's display scale through SDL's native handles and the
// platform layer's lookup.
#include "app/window_scale.hpp"

#include <SDL_syswm.h>

#include <cfloat>
#include <cmath>

#include "platform/display_scale.hpp"

namespace kalvo {
namespace {

NativeWindow native_window(SDL_Window* window) {
    NativeWindow native;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return native;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        native.x11_display = info.info.x11.display;
        native.x11_window = info.info.x11.window;
    }
#endif
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
    if (info.subsystem == SDL_SYSWM_WINDOWS) native.hwnd = info.info.win.window;
#endif
    return native;
}

// Drawable pixels per window unit: above 1 where SDL lays out in points.
float framebuffer_scale(SDL_Window* window) {
    int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pixels_w, &pixels_h);
    return w > 0 && pixels_w > 0 ? static_cast<float>(pixels_w) / static_cast<float>(w) : 1.0f;
}

}  // namespace

float window_display_scale(SDL_Window* window) {
    // Where SDL lays the window out in points itself (Windows with its DPI
    // hint, Wayland), its drawable says the scale it applies; anything else
    // would lay the window out at the wrong size.
    const float drawable = framebuffer_scale(window);
    if (drawable > 1.01f) return drawable;
    return static_cast<float>(display_scale(native_window(window)));
}

float window_units_per_point(SDL_Window* window, float scale) {
    const float units = scale / framebuffer_scale(window);
    return std::fabs(units - 1.0f) < 0.01f ? 1.0f : units;
}

void keep_size_in_points(SDL_Window* window, float before, float after) {
    if (framebuffer_scale(window) > 1.01f || before <= 0.0f) return;
    const float ratio = after / before;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_SetWindowMinimumSize(window, static_cast<int>(kMinWindowWidth * after),
                             static_cast<int>(kMinWindowHeight * after));
    SDL_SetWindowSize(window, static_cast<int>(std::lround(static_cast<float>(w) * ratio)),
                      static_cast<int>(std::lround(static_cast<float>(h) * ratio)));
}

void lay_out_in_points(ImGuiIO& io, float scale) {
    const float drawable = io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
    const float units = scale / drawable;
    if (std::fabs(units - 1.0f) < 0.01f) return;
    io.DisplaySize = ImVec2(io.DisplaySize.x / units, io.DisplaySize.y / units);
    io.DisplayFramebufferScale = ImVec2(io.DisplayFramebufferScale.x * units, io.DisplayFramebufferScale.y * units);
    if (io.MousePos.x != -FLT_MAX) io.MousePos = ImVec2(io.MousePos.x / units, io.MousePos.y / units);
}

DisplayScaleWatch::DisplayScaleWatch() { SDL_AddEventWatch(&DisplayScaleWatch::on_event, this); }

DisplayScaleWatch::~DisplayScaleWatch() { SDL_DelEventWatch(&DisplayScaleWatch::on_event, this); }

bool DisplayScaleWatch::take() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

int DisplayScaleWatch::on_event(void* self, SDL_Event* event) {
    // Called on the thread that pumps the events, the window's own.
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MOVED:
                static_cast<DisplayScaleWatch*>(self)->changed_ = true;
                break;
            default: break;
        }
    }
    return 1;
}

}  // namespace kalvo
