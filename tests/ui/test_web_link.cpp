// The link item: pointing hand and underline while hovered, a click, and
// the error toast when no browser can be started.
#include <gtest/gtest.h>

#include "../core/test_settings_temp_dir.hpp"
#include "ui/settings/web_link.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {
constexpr const char* kAddress = "https://example.org/kalvo";
}

TEST(WebLink, HoverShowsTheLinkStyleAndAClickIsReported) {
    UiHarness ui;
    int clicks = 0;
    int underline_lines = 0;
    ui.set_draw([&] {
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({400, 200});
        ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
        int before = ImGui::GetWindowDrawList()->VtxBuffer.Size;
        if (ui::web_link(kAddress, 13.0f, Rgb{59, 123, 245})) ++clicks;
        // Text quads plus, when hovered, one more quad for the underline.
        underline_lines = ImGui::GetWindowDrawList()->VtxBuffer.Size - before;
        ImGui::End();
    });
    ui.step(2);
    const int resting = underline_lines;
    EXPECT_NE(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
    ui.move_mouse(ui.require(kAddress).center());
    EXPECT_EQ(ImGui::GetMouseCursor(), ImGuiMouseCursor_Hand);
    EXPECT_EQ(underline_lines, resting + 4) << "underline drawn while hovered";
    ui.click(kAddress);
    EXPECT_EQ(clicks, 1);
}

TEST(WebLink, NoBrowserBecomesAnErrorToast) {
    TempDir empty;
    EnvVar browser("BROWSER", std::nullopt);
    EnvVar path("PATH", empty.path().string());
    CombinatorApp app;
    ui::open_web_link(app, kAddress);
    ASSERT_TRUE(app.status_message.has_value());
    EXPECT_EQ(*app.status_message, "링크를 열 수 없습니다: 기본 브라우저를 찾을 수 없습니다");
    EXPECT_TRUE(app.status_is_error);
}

}  // namespace kalvo::test
