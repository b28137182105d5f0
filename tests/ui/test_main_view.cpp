// The main view as a whole: top bar, settings page switch, and the four
// cards in their frames, drawn in a plain window of known geometry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/perform_action.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "ui/main_view/main_view.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

// Draws the whole main view in one ImGui window at the origin and checks where its widgets land
// and what clicks change. The fixture owns the app state and a harness whose draw callback reads
// that state in each frame, so a test changes a field, steps or clicks, then looks widgets up by
// label. Requests are carried out after the window ends, still inside the frame's callback.
// Positions are compared between widgets or against the right content edge recorded while drawing.
constexpr const char* kSettings = "설정";
constexpr const char* kClose = "닫기";
const std::vector<std::string> kCards = {"##groups_card", "##patterns_card", "##options_card", "##results_card"};

struct MainViewTest : ::testing::Test {
    CombinatorApp app;
    UiHarness ui;
    float content_right = 0;
    void SetUp() override {
        // Two groups with empty text, numbered from 1 in their names but from 0 in the pattern
        // below, which uses both.
        for (std::size_t i = 0; i < 2; ++i) app.workspace.groups.push_back({default_group_name(i + 1), ""});
        app.workspace.patterns = {{0, 1}};
        ui.set_draw([this] {
            ImGui::SetNextWindowPos({0, 0});
            ImGui::SetNextWindowSize({1050, 800});
            ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
            // GetContentRegionMax is relative to the window, so its position is added to compare
            // with the screen coordinates of logged widgets.
            content_right = ImGui::GetWindowPos().x + ImGui::GetContentRegionMax().x;
            ui::draw_main_view(app, app.theme);
            ImGui::End();
            carry_out_requests(app);  // as the shell does after drawing
        });
        ui.step(2);
    }
};

}  // namespace

TEST_F(MainViewTest, TopBarIsOneCentredRowWithSettingsAtTheRight) {
    float centre = ui.require("◆").center().y;
    for (const char* item : {"Kalvo 키워드 조합기", "v3.6", kSettings}) {
        SCOPED_TRACE(item);
        EXPECT_NEAR(ui.require(item).center().y, centre, 0.5);
    }
    EXPECT_LT(ui.require("◆").max.x, ui.require("Kalvo 키워드 조합기").min.x);
    EXPECT_LT(ui.require("Kalvo 키워드 조합기").max.x, ui.require("v3.6").min.x);
    EXPECT_FLOAT_EQ(ui.require(kSettings).max.x, content_right);
    EXPECT_GT(ui.require("##groups_card").min.y, ui.require(kSettings).max.y + 8);
}

TEST_F(MainViewTest, SettingsButtonShowsItsTooltip) {
    // Checked before the mouse moves, so the tooltip found later must come from hovering.
    EXPECT_EQ(ui.find("설정 (Ctrl+,)"), nullptr);
    ui.move_mouse(ui.require(kSettings).center());
    ui.step();
    EXPECT_NE(ui.find("설정 (Ctrl+,)"), nullptr);
}

TEST_F(MainViewTest, SettingsPageReplacesTheCardsAndLeavesEditsIntact) {
    struct Case {
        std::vector<const char*> clicks;
        bool shown_after;
    };
    const std::vector<Case> cases = {
        {{kSettings}, true},
        {{kSettings, kSettings}, false},
        {{kSettings, kClose}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicks.size());
        app.show_settings = false;
        // Typing adds to what the field holds, so without this the second case would start from
        // the first case's "a\nb".
        app.workspace.groups[1].text.clear();
        ui.step();
        ui.click("##keywords1");
        ui.type_text("a\nb");
        ASSERT_EQ(app.workspace.groups[1].text, "a\nb");
        for (const char* label : c.clicks) {
            // Each click must flip the flag, so clicking the settings button twice goes false,
            // true, false.
            bool before = app.show_settings;
            ui.click(label);
            EXPECT_NE(app.show_settings, before) << label;
            bool shown = app.show_settings;
            EXPECT_EQ(ui.find("키워드 입력") == nullptr, shown);
            EXPECT_EQ(ui.find("##groups_card") == nullptr, shown);
            EXPECT_EQ(ui.find("##results_card") == nullptr, shown);
            EXPECT_EQ(ui.find(kClose) != nullptr, shown);
            EXPECT_NE(ui.find(kSettings), nullptr) << "the top bar stays";
        }
        EXPECT_EQ(app.show_settings, c.shown_after);
        EXPECT_EQ(app.workspace.groups[1].text, "a\nb");
        if (!c.shown_after) {
            // The other group is empty, so a count of 2 can only come from the lines "a" and "b"
            // typed above.
            EXPECT_NE(ui.find("(2)"), nullptr);
        }
    }
}

TEST_F(MainViewTest, FourCardsStackWithTheCardGap) {
    const ui::LoggedWidget* previous = nullptr;
    for (const auto& id : kCards) {
        SCOPED_TRACE(id);
        const auto& card = ui.require(id);
        if (previous != nullptr) {
            // A card ending at y = 200 puts the next one's top at 210, with the same left and
            // right edges.
            EXPECT_FLOAT_EQ(card.min.y, previous->max.y + 8 + 2);
            EXPECT_FLOAT_EQ(card.min.x, previous->min.x);
            EXPECT_FLOAT_EQ(card.max.x, previous->max.x);
        }
        EXPECT_GE(card.max.y - card.min.y, 32.0f);
        // No frame is drawn inside the loop, so the pointer still refers to the layout being
        // measured.
        previous = &card;
    }
    const auto& options = ui.require("##options_card");
    const auto& heading = ui.require("조합 옵션");
    EXPECT_FLOAT_EQ(heading.min.y, options.min.y + 16);
    EXPECT_FLOAT_EQ(heading.min.x, options.min.x + 16);
    EXPECT_LE(ui.require("##groups_card").max.x, content_right);
}

}  // namespace kalvo::test
