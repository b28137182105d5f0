// The video driver asked of SDL: X11 alone unless a Wayland compositor is
// named or the user picked a driver.
#include <gtest/gtest.h>

#include "app/video_driver.hpp"

namespace kalvo {
namespace {

TEST(VideoDriver, WaylandOnlyWhenACompositorIsNamed) {
    struct Case {
        const char* sdl_videodriver;
        const char* wayland_display;
        std::optional<std::string> hint;
    };
    const Case cases[] = {
        {nullptr, nullptr, "x11"},
        {nullptr, "", "x11"},
        {nullptr, "wayland-0", std::nullopt},
        {"dummy", nullptr, std::nullopt},
        {"wayland", nullptr, std::nullopt},
        {"", nullptr, "x11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sdl_videodriver ? c.sdl_videodriver : "(unset)") + " / " +
                     (c.wayland_display ? c.wayland_display : "(unset)"));
        EXPECT_EQ(video_driver_hint(c.sdl_videodriver, c.wayland_display), c.hint);
    }
}

}  // namespace
}  // namespace kalvo
