// The status toast in whole frames: it takes clicks and hovers over its box
// away from the widgets beneath, and a long message stays inside the window.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include <string>

#include "app/app_lifecycle.hpp"
#include "app/frame.hpp"
#include "app/toast.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

constexpr const char* kReset = "↺ 초기화";

// Runs the whole program frame, so that the toast and the main view's own widgets compete for the
// same mouse.
struct ToastTest : ::testing::Test {
    // Short enough that the run row's reset button lies under the toast.
    UiHarness ui{{1050.0f, 700.0f}};
    CombinatorApp app;

    void SetUp() override {
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        build_default_workspace(app);
        // Gives the reset button something to clear: the click test tells a blocked click from one
        // that got through by this text alone.
        app.workspace.groups[0].text = "a\nb";
        ui.set_draw([this] { update_frame(app); });
        ui.move_mouse({5, 5});
    }

    // A point on the reset button that the toast of `message` covers.
    ImVec2 covered_point(const std::string& message) {
        // A step must follow the post, since the rectangles looked up below come from a drawn
        // frame.
        post_status(app, message, false);
        ui.step();
        const ui::LoggedWidget& toast = ui.require(message);
        const ui::LoggedWidget& reset = ui.require(kReset);
        // Intersects the two boxes: the larger of the minimums and the smaller of the maximums.
        // They overlap only if lo stays below hi on both axes; otherwise the midpoint is not a
        // point they share.
        const ImVec2 lo{std::max(toast.min.x, reset.min.x), std::max(toast.min.y, reset.min.y)};
        const ImVec2 hi{std::min(toast.max.x, reset.max.x), std::min(toast.max.y, reset.max.y)};
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a point.
        EXPECT_TRUE(lo.x < hi.x && lo.y < hi.y) << "the toast must overlap the reset button for this test";
        return {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    }
};

TEST_F(ToastTest, ClickOnTheToastDoesNotReachTheButtonBeneath) {
    const ImVec2 p = covered_point("saved to /home/user/keywords-final.txt");
    ui.move_mouse(p);
    ImGuiWindow* hovered = ImGui::GetCurrentContext()->HoveredWindow;
    ASSERT_NE(hovered, nullptr);
    EXPECT_STREQ(hovered->Name, "##kalvo_toast") << "the toast takes the hover";
    ui.click_at(p);
    EXPECT_EQ(app.workspace.groups[0].text, "a\nb") << "the reset button was clicked through the toast";

    // Once the toast is gone, the same point is the reset button.
    ui.step(200);
    ASSERT_FALSE(app.status_message.has_value());
    // Clearing the text here also proves that p lies on the button, so the unchanged text above
    // was the toast's doing and not a missed click.
    ui.click_at(p);
    EXPECT_EQ(app.workspace.groups[0].text, "");
}

TEST_F(ToastTest, ShortMessageKeepsTheCorner) {
    post_status(app, "파일이 저장되었습니다!", false);
    ui.step();
    const ui::LoggedWidget& toast = ui.require("파일이 저장되었습니다!");
    EXPECT_EQ(toast.min.x, 1050.0f - 320.0f);
    EXPECT_EQ(toast.min.y, 700.0f - 70.0f);
}

TEST(ToastInWindow, LongMessagesStayInsideTheWindow) {
    struct Case {
        ImVec2 display;
        std::string message;
    };
    const std::string refusal = "결과 12,345,678,901개는 메모리에 담을 수 없습니다. 패턴이나 키워드를 줄여 주세요.";
    // Holds a run of 300 characters without a space, so breaking at spaces alone would leave one
    // very long line.
    const std::string long_path = "파일 저장 실패: /home/user/" + std::string(300, 'x') + "/keywords.txt: No space left";
    const Case cases[] = {
        {{1050, 800}, refusal},
        {{800, 600}, refusal},
        {{800, 600}, long_path},
        {{1600, 1200}, long_path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.x) + " " + c.message.substr(0, 20));
        UiHarness ui(c.display);
        CombinatorApp app;
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        build_default_workspace(app);
        ui.set_draw([&] { update_frame(app); });
        post_status(app, c.message, true);
        ui.step();
        const ui::LoggedWidget& toast = ui.require(c.message);
        EXPECT_GE(toast.min.x, kToastEdgeMargin);
        EXPECT_GE(toast.min.y, kToastEdgeMargin);
        EXPECT_LE(toast.max.x, c.display.x - kToastEdgeMargin);
        EXPECT_LE(toast.max.y, c.display.y - kToastEdgeMargin);
        EXPECT_LE(toast.max.x - toast.min.x, kToastMaxWidth);
        // The margins alone would also hold for a one-line box with its text cut off, so the
        // path's box must be taller than two text lines plus 20.
        if (c.message == long_path)
            EXPECT_GT(toast.max.y - toast.min.y, 2.0f * ImGui::GetFontSize() + 20.0f) << "wrapped onto several lines";
    }
}

// Calls place_toast directly with the display size, the text's size on one line and a callback
// that gives its size once wrapped to a width.
TEST(ToastPlacement, MovesLeftBeforeItWrapsAndUpWhenWrapped) {
    const auto lines = [](float wrap) { return ImVec2{wrap, 30.0f}; };  // two lines of 15
    // Fits at the corner: 270 + 32 ends 18 points from the right edge.
    ToastPlacement p = place_toast({1050, 800}, {270, 15}, lines);
    EXPECT_EQ(p.min.x, 730.0f);
    EXPECT_EQ(p.wrap_width, 0.0f);
    p = place_toast({1050, 800}, {400, 15}, lines);
    // Left at x 730, the box would end at 730 + 400 + 32 = 1162, past the 1050 wide display, so it
    // slides left to the margin.
    EXPECT_EQ(p.max.x, 1050.0f - kToastEdgeMargin);
    EXPECT_EQ(p.min.y, 730.0f);
    EXPECT_EQ(p.wrap_width, 0.0f) << "one line still fits the widest toast";
    p = place_toast({1050, 800}, {900, 15}, lines);
    // The wrap width is the widest toast less the 32 that the box adds to its text.
    EXPECT_EQ(p.wrap_width, kToastMaxWidth - 32.0f);
    EXPECT_EQ(p.max.x, 1050.0f - kToastEdgeMargin);
    EXPECT_EQ(p.min.y, 730.0f) << "two lines still end inside the window: no need to move up";
    p = place_toast({1050, 800}, {900, 15}, [](float w) { return ImVec2{w, 150.0f}; });
    // From y 730, 150 of text would reach 880 on a display 800 high.
    EXPECT_EQ(p.max.y, 800.0f - kToastEdgeMargin) << "moved up to stay inside";
}

}  // namespace
}  // namespace kalvo::test
