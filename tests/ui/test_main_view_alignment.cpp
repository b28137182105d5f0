// Sizes and alignments of the main view with the program's own style
// installed, as the window draws them: button padding, labels centred on
// their rows, lines and margins inside the cards.
#include <gtest/gtest.h>

#include <string>

#include "app/app_lifecycle.hpp"
#include "app/frame.hpp"
#include "draw_probe.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

// Tall enough for all four cards without scrolling.
struct StyledMainView : ::testing::Test {
    UiHarness ui{{1050.0f, 1400.0f}};
    CombinatorApp app;
    ImVec2 settings_text, remove_text;

    void SetUp() override {
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        build_default_workspace(app);
        ui.set_draw([this] {
            update_frame(app);
            settings_text = ui::text_size("설정", 12.0f);
            remove_text = ui::text_size("×", 14.0f);
        });
        ui.move_mouse({5, 1395});
        ui.step(2);
    }
    float centre_y(const char* label) { return ui.require(label).center().y; }
};

TEST_F(StyledMainView, FramelessButtonsKeepTheStylesPadding) {
    const ui::LoggedWidget& settings = ui.require("설정");
    EXPECT_FLOAT_EQ(settings.max.x - settings.min.x, settings_text.x + 24.0f);
    EXPECT_FLOAT_EQ(settings.max.y - settings.min.y, settings_text.y + 12.0f);
    EXPECT_FLOAT_EQ(settings.max.x, 1050.0f - 12.0f) << "ends at the central area's inset";
    const ui::LoggedWidget& remove = ui.require("×");
    EXPECT_FLOAT_EQ(remove.max.x - remove.min.x, remove_text.x + 24.0f);
    EXPECT_FLOAT_EQ(remove.max.y - remove.min.y, remove_text.y + 12.0f);
}

TEST_F(StyledMainView, LabelsAfterFieldsAndButtonsAreCentredOnTheirRows) {
    app.elapsed_ms = 1.5;  // the duration label joins the header row
    ui.step();
    const float header = centre_y("##include_filter");
    EXPECT_NEAR(centre_y("필터"), header, 0.5f);
    EXPECT_NEAR(centre_y("제외"), header, 0.5f);
    EXPECT_NEAR(centre_y("##exclude_filter"), header, 0.5f);
    EXPECT_NEAR(centre_y("Ctrl+Enter 또는 F5"), centre_y("▶  조합 실행"), 0.5f);
    EXPECT_NEAR(centre_y("↺ 초기화"), centre_y("▶  조합 실행"), 0.5f);
}

TEST_F(StyledMainView, PatternSeparatorStopsAtTheCardsInnerMargin) {
    const ui::LoggedWidget& card = ui.require("##patterns_card");
    const ui::LoggedWidget& summary = ui.require("1개 패턴  ·  예상 결과: 0개 (중복 제거 전)");
    // The band between the last pattern row and the summary holds the line
    // and, left and right, only the straight edges of the card's outline,
    // which have no vertices there.
    const VertexBox line = painted(ui::colour(app.theme.border), {card.min.x - 2.0f, summary.min.y - 12.0f},
                                   {card.max.x + 2.0f, summary.min.y - 1.0f});
    ASSERT_GT(line.count, 0);
    EXPECT_LE(line.max.x, card.max.x - ui::kCardMargin);
    EXPECT_GE(line.min.x, card.min.x + ui::kCardMargin);
    EXPECT_EQ(line.max.y - line.min.y, 1.0f) << "one pixel row";
}

TEST_F(StyledMainView, OptionsCardEndsSixteenPointsBelowTheRunButton) {
    EXPECT_FLOAT_EQ(ui.require("##options_card").max.y - ui.require("▶  조합 실행").max.y, ui::kCardMargin);
}

}  // namespace
}  // namespace kalvo::test
