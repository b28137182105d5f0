// The mouse wheel over the results list in the whole window: the list
// alone scrolls while it can, the page scrolls at the list's ends and
// everywhere else, also when the pointer reached the list in the same
// event batch as the wheel.
#include <gtest/gtest.h>

#include <string>

#include "app/app_lifecycle.hpp"
#include "app/frame.hpp"
#include "core/combinator/engine.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

std::string numbered(const char* stem, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += stem + std::to_string(i) + "\n";
    return text;
}

struct ResultWheel : ::testing::Test {
    UiHarness ui{{1050.0f, 700.0f}};
    CombinatorApp app;

    void SetUp() override {
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        build_default_workspace(app);
        app.workspace.groups[0].text = numbered("a", 20);
        app.workspace.groups[1].text = numbered("b", 5);
        app.workspace.patterns = {{0, 1}};
        app.workspace.options.sort_enabled = false;
        app.elapsed_ms = run_combination(app.workspace.groups, app.workspace.patterns, app.workspace.options,
                                         app.results);
        ASSERT_EQ(app.results.size(), 100u);
        ui.set_draw([this] { update_frame(app); });
        ui.move_mouse({500, 100});
    }

    // One frame in which the pointer is at `at` and the wheel turns `notches`
    // (negative: down), as when both arrive in one batch of events.
    void wheel_at(ImVec2 at, float notches) {
        ui.io().MousePos = at;
        ui.io().MouseWheel = notches;
        ui.step();
        ui.io().MouseWheel = 0.0f;
        ui.step();
    }
    float page_top() const { return ui.require("##groups_card").min.y; }
    // The text of the list's topmost visible line.
    std::string first_line() const {
        for (const auto& item : ui.log().items)
            if (item.label.size() > 2 && item.label[0] == 'a' && item.label.find(" b") != std::string::npos)
                return item.label;
        return "";
    }
    ImVec2 list_point() const {
        const ui::LoggedWidget* line = ui.find(first_line());
        return line == nullptr ? ImVec2{0, 0} : ImVec2{line->min.x + 20.0f, line->max.y + 40.0f};
    }
};

TEST_F(ResultWheel, ListScrollsAloneUntilItsEndThenThePageScrolls) {
    // Outside the list the wheel scrolls the page (down to the results).
    const float top = page_top();
    for (int i = 0; i < 20 && first_line().empty(); ++i) wheel_at({500, 100}, -1.0f);
    for (int i = 0; i < 10; ++i) wheel_at({500, 100}, -1.0f);
    ASSERT_LT(page_top(), top);
    ASSERT_EQ(first_line(), "a0 b0");

    // Over the list: only the list moves, even straight after the pointer arrived.
    const float page = page_top();
    wheel_at(list_point(), -1.0f);
    EXPECT_EQ(page_top(), page) << "the page moved with the list";
    EXPECT_EQ(first_line(), "a0 b3") << "three lines per notch";

    // Up again to the top, then one more notch up: the list cannot go
    // further, so the page scrolls up.
    wheel_at(list_point(), 1.0f);
    EXPECT_EQ(first_line(), "a0 b0");
    EXPECT_EQ(page_top(), page);
    wheel_at(list_point(), 1.0f);
    EXPECT_GT(page_top(), page) << "at the list's top the wheel scrolls the page";
    EXPECT_EQ(first_line(), "a0 b0");
}

TEST_F(ResultWheel, AtTheListsBottomTheWheelDownScrollsThePage) {
    // Page down just until the list is in reach, with more page below it.
    for (int i = 0; i < 40 && (first_line().empty() || list_point().y > 680.0f); ++i) wheel_at({500, 100}, -1.0f);
    ASSERT_LT(list_point().y, 680.0f);
    ASSERT_GT(ui.require("##results_card").max.y, 700.0f) << "the page must have room left for this test";
    // The pointer arrives over the list with the wheel: the list alone moves.
    const float before = page_top();
    wheel_at(list_point(), -1.0f);
    EXPECT_EQ(page_top(), before) << "the page moved with the list";
    EXPECT_EQ(first_line(), "a0 b3");

    std::string last;
    for (int i = 0; i < 60 && first_line() != last; ++i) {
        last = first_line();
        wheel_at(list_point(), -1.0f);
    }
    const std::string bottom = first_line();
    ASSERT_NE(bottom, "a0 b0");
    const float page = page_top();
    wheel_at(list_point(), -1.0f);
    EXPECT_EQ(first_line(), bottom);
    EXPECT_LT(page_top(), page) << "at the list's end the wheel scrolls the page";
}

// The question after an XLSX save with more results than a sheet holds
// is drawn below the action row, usually below the window's edge: it is
// scrolled into view once, and the page is the user's again after that.
TEST_F(ResultWheel, TheSheetOverflowQuestionIsScrolledIntoViewOnce) {
    ui.step();
    ASSERT_GT(ui.require(ui::text::kCopyButton).max.y, 700.0f) << "the row must start below the window's edge";
    app.xlsx_overflow_asked = true;
    ui.step(2);
    EXPECT_LE(ui.require(ui::text::kXlsxAsCsv).max.y, 700.0f);
    const float shown = page_top();
    wheel_at({500, 100}, 2.0f);
    ui.step(2);
    EXPECT_GT(page_top(), shown) << "the page went back to the question";
}

}  // namespace
}  // namespace kalvo::test
