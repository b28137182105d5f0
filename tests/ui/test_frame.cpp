// The frame update: toast countdown and its repaint requests, theme
// re-application on the next frame, and where the grip and toast land.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "app/app_lifecycle.hpp"
#include "app/frame.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui_harness.hpp"

namespace kalvo {
namespace {

// A window-less app: fixed dark palette, default workspace.
struct FrameFixture {
    // Members are built in this order, so the ImGui harness exists before the constructor body
    // touches the style, and it is destroyed after the app.
    test::UiHarness ui;
    CombinatorApp app;
    bool wants_more = false;

    FrameFixture() {
        app.settings.theme_mode = ThemeMode::Dark;
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        build_default_workspace(app);
        // The callback keeps a pointer to this fixture, so a fixture must stay where it was built.
        // Each frame overwrites wants_more, which therefore holds the answer of the latest frame
        // alone.
        ui.set_draw([this] { wants_more = update_frame(app); });
    }
};

// Any vertex of this frame's geometry at `pos` in colour `colour`.
bool painted_at(ImVec2 pos, ImU32 colour, float tolerance) {
    // The draw data is that of the last rendered frame, so a test has to step the harness before
    // it asks about colours.
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            // The colour must match in all four channels, alpha included, and only vertices are
            // compared: a point in the middle of a filled rectangle is not found. The tolerance
            // applies to each axis separately and includes its limit.
            if (v.col == colour && std::abs(v.pos.x - pos.x) <= tolerance && std::abs(v.pos.y - pos.y) <= tolerance) {
                return true;
            }
        }
    }
    return false;
}

TEST(FrameUpdate, ToastLastsTwoAndAHalfSecondsOfFrameTime) {
    FrameFixture f;
    post_status(f.app, "a", false);
    f.ui.step(4, 0.5f);  // 2.0 s
    ASSERT_TRUE(f.app.status_message.has_value());
    EXPECT_TRUE(f.wants_more);
    EXPECT_NE(f.ui.find("a"), nullptr);
    f.ui.step(1, 0.5f);  // 2.5 s: gone in this very frame
    EXPECT_FALSE(f.app.status_message.has_value());
    EXPECT_EQ(f.ui.find("a"), nullptr);
    EXPECT_TRUE(f.wants_more);  // the time was still running at the check
    f.ui.step(1, 0.5f);
    EXPECT_FALSE(f.wants_more);  // nothing left to count
}

TEST(FrameUpdate, AToastAsksForItsNextFrameWhenItIsDueToGo) {
    FrameFixture f;
    EXPECT_EQ(next_frame_delay_ms(f.app), 100) << "progress alone";
    post_status(f.app, "a", false);
    EXPECT_EQ(next_frame_delay_ms(f.app), 2500) << "a toast that stays as drawn needs no frames meanwhile";
    // The delay is what remains of the toast's time: 2500 ms less the 2.0 s of this frame leaves
    // 500.
    f.ui.step(1, 2.0f);
    EXPECT_EQ(next_frame_delay_ms(f.app), 500);
    f.ui.step(1, 0.5f);  // the frame then removes it
    EXPECT_FALSE(f.app.status_message.has_value());
}

TEST(FrameUpdate, AFinishedWorkerCountsUntilItsOutcomeIsTaken) {
    FrameFixture f;
    EXPECT_FALSE(background_work_running(f.app));
    EXPECT_EQ(finished_background_jobs(f.app), 0);
    std::promise<void> go;
    // A shared_future can be copied, so the lambda that captures it stays copyable; a plain future
    // would make it move-only.
    std::shared_future<void> gate = go.get_future().share();
    f.app.run_job = std::make_unique<BackgroundRun>();
    // The worker blocks on the gate until the test opens it, so the checks for a running job do
    // not depend on how fast the thread is.
    f.app.run_job->start(Workspace{}, [gate](auto&&...) {
        gate.wait();
        return 1.0;
    });
    EXPECT_TRUE(background_work_running(f.app));
    EXPECT_EQ(finished_background_jobs(f.app), 0);
    go.set_value();
    // The result of the wait is not looked at: a worker still busy after 60 seconds shows up in
    // the next check.
    f.app.run_job->wait_for(std::chrono::seconds{60});
    EXPECT_FALSE(background_work_running(f.app));
    EXPECT_EQ(finished_background_jobs(f.app), 1) << "the loop wakes for it";
    double elapsed = 0.0;
    // Taking the outcome is what brings the count of finished jobs from 1 back to 0; the job
    // object itself stays in place.
    f.app.run_job->take(elapsed);
    EXPECT_EQ(finished_background_jobs(f.app), 0);
}

TEST(FrameUpdate, NewMessageRestartsTheTime) {
    FrameFixture f;
    post_status(f.app, "first", false);
    f.ui.step(8, 0.25f);  // 2.0 s
    post_status(f.app, "second", true);
    // By now 4.25 s have passed since the first message. Had the second inherited its time, the
    // toast would have gone after two of these nine steps.
    f.ui.step(9, 0.25f);  // 2.25 s of the second
    ASSERT_EQ(f.app.status_message, "second");
    EXPECT_NE(f.ui.find("second"), nullptr);
    EXPECT_EQ(f.ui.find("first"), nullptr);
    f.ui.step(1, 0.25f);
    EXPECT_FALSE(f.app.status_message.has_value());
}

TEST(FrameUpdate, IdleFrameAsksForNoRepaint) {
    FrameFixture f;
    f.ui.step(2);
    EXPECT_FALSE(f.wants_more);
}

TEST(FrameUpdate, ThemeSwitchTakesEffectOnTheNextFrame) {
    FrameFixture f;
    f.ui.step();
    f.app.settings.theme_mode = ThemeMode::Light;
    f.app.settings.accent_color = AccentColor::Green;
    // The settings alone change nothing; the flag makes the next frame resolve the palette again,
    // and that frame clears it.
    f.app.theme_dirty = true;
    EXPECT_TRUE(f.app.theme.is_dark);  // nothing happens before the frame
    f.ui.step();
    EXPECT_FALSE(f.app.theme_dirty);
    EXPECT_EQ(f.app.theme, resolve_palette(ThemeMode::Light, AccentColor::Green));
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    EXPECT_EQ(bg.x, 1.0f);  // light surface #ffffff installed
    EXPECT_EQ(bg.z, 1.0f);
    // Without the flag the palette stays as it is even if settings differ.
    f.app.settings.theme_mode = ThemeMode::Dark;
    f.ui.step();
    EXPECT_FALSE(f.app.theme.is_dark);
}

TEST(FrameUpdate, GripAndToastPositions) {
    // The toast starts 320 points left of the right edge and 70 above the bottom: 1050 - 320 = 730
    // and 800 - 70 = 730. The lowest right dot is 6 points from both edges, and the top dot is 10
    // points above it.
    struct Case { ImVec2 display; ImVec2 toast; ImVec2 lowest_right_dot; ImVec2 top_dot; };
    const Case cases[] = {
        {{1050, 800}, {730, 730}, {1044, 794}, {1044, 784}},
        {{800.01f, 600.0f}, {480, 530}, {794, 594}, {794, 584}},  // edges snap to 1/32 point
        {{1000.5f, 700.25f}, {680.5f, 630.25f}, {994.5f, 694.25f}, {994.5f, 684.25f}},
    };
    // The comparisons are exact because the expected values are multiples of 1/4, which floats
    // hold exactly. A width of 800.01 snaps to 800, while 1000.5 and 700.25 already lie on the
    // 1/32 grid and stay.
    for (const Case& c : cases) {
        const ImVec2 toast = toast_origin(c.display);
        EXPECT_EQ(toast.x, c.toast.x);
        EXPECT_EQ(toast.y, c.toast.y);
        const auto dots = resize_grip_dots(c.display);
        EXPECT_EQ(dots[0].x, c.lowest_right_dot.x);
        EXPECT_EQ(dots[0].y, c.lowest_right_dot.y);
        EXPECT_EQ(dots[5].x, c.top_dot.x);
        EXPECT_EQ(dots[5].y, c.top_dot.y);
    }
}

TEST(FrameUpdate, DrawsGripAndToastInPaletteColours) {
    FrameFixture f;
    post_status(f.app, "saved", false);
    f.ui.step();
    const ui::LoggedWidget& toast = f.ui.require("saved");
    EXPECT_EQ(toast.min.x, 730.0f);
    EXPECT_EQ(toast.min.y, 730.0f);
    // The probe lies on the toast's top edge, 8 points in from its left end, because only a spot
    // with a vertex nearby can be found.
    EXPECT_TRUE(painted_at({730 + 8, 730}, ui::to_imu32(f.app.theme.success), 1.0f));
    // The wider tolerance lets the search reach from a dot's centre to the vertices around it.
    EXPECT_TRUE(painted_at({1044, 794}, ui::to_imu32(f.app.theme.text_muted), 1.6f));
    for (const ImVec2& dot : resize_grip_dots({1050, 800})) {
        EXPECT_TRUE(painted_at(dot, ui::to_imu32(f.app.theme.text_muted), 1.6f)) << dot.x << "," << dot.y;
    }
    post_status(f.app, "failed", true);
    f.ui.step();
    EXPECT_TRUE(painted_at({730 + 8, 730}, ui::to_imu32(f.app.theme.danger), 1.0f));
    // The error replaces the earlier toast at the same place, so the success colour must be gone
    // from there as well.
    EXPECT_FALSE(painted_at({730 + 8, 730}, ui::to_imu32(f.app.theme.success), 1.0f));
}

TEST(FrameUpdate, TheWindowIsClearedInTheAppBackgroundWithNoLayerOverIt) {
    FrameFixture f;
    f.ui.step();
    const ImVec4 clear = window_clear_colour(f.app);
    // Both colours are compared in packed 8-bit form, so float rounding in the clear colour does
    // not matter.
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(clear), ui::to_imu32(f.app.theme.app_bg));
    // The central area paints nothing of its own there (one layer less
    // for the renderer on every pixel).
    EXPECT_FALSE(painted_at({0, 0}, ui::to_imu32(f.app.theme.app_bg), 0.01f));
}

}  // namespace
}  // namespace kalvo
