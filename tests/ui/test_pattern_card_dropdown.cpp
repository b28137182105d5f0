// The group drop-down lists of the pattern editor and its overlong rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_probe.hpp"
#include "ui/main_view/pattern_card.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

class PatternDropDown : public ::testing::Test {
protected:
    void SetUp() override {
        ws.groups = {{"A", "a1\na2"}, {"B", "b1\nb2\nb3"}, {"C", "c1"}};
        ws.patterns = {{0, 1}, {2}};
        ui.set_draw([this] {
            begin_full_window();
            ui::draw_pattern_card({ws, editor, {}}, theme);
            ImGui::End();
        });
        ui.step(2);
    }
    // The list is open when its entries are drawn; all lists hold "A", "B", "C".
    bool list_open() const { return ui.find("C") != nullptr; }

    UiHarness ui;
    Workspace ws;
    WorkspaceEditor editor;
    ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
};

TEST_F(PatternDropDown, OpensBelowItsButtonWithEveryGroupAndStoresThePick) {
    const ui::LoggedWidget button = ui.require("B  ▾");
    ui.click("B  ▾");
    ASSERT_TRUE(list_open());
    const ui::LoggedWidget& first = ui.require("A");
    const ui::LoggedWidget& last = ui.require("C");
    EXPECT_GE(first.min.y, button.max.y);
    EXPECT_LT(first.min.y, button.max.y + 20.0f);
    // Left edges aligned: the entries start within the popup's margin.
    EXPECT_GE(first.min.x, button.min.x);
    EXPECT_LE(first.min.x, button.min.x + ImGui::GetStyle().WindowPadding.x);
    EXPECT_GT(last.min.y, first.min.y);
    EXPECT_GE(first.max.x - first.min.x, 85.0f);
    EXPECT_GE(first.max.x - first.min.x + 2.0f * ImGui::GetStyle().WindowPadding.x,
              button.max.x - button.min.x - 2.0f);

    ui.click("C");
    EXPECT_EQ(ws.patterns[0], (Pattern{0, 2}));
    EXPECT_FALSE(list_open());
    ui.require("C  ▾", 0);
    ui.require("→ 2개");
}

TEST_F(PatternDropDown, EscapeAndOutsideClicksCloseWithoutChange) {
    ui.click("A  ▾");
    ASSERT_TRUE(list_open());
    ui.press_key(ImGuiKey_Escape);
    EXPECT_FALSE(list_open());

    ui.click("A  ▾");
    ASSERT_TRUE(list_open());
    ui.click_at({1000.0f, 700.0f});
    EXPECT_FALSE(list_open());

    // A second click on the same button closes its list.
    ui.click("A  ▾");
    ASSERT_TRUE(list_open());
    ui.click("A  ▾");
    EXPECT_FALSE(list_open());
    EXPECT_EQ(ws.patterns, (std::vector<Pattern>{{0, 1}, {2}}));
}

TEST_F(PatternDropDown, OpeningOneListClosesAnother) {
    ui.click("B  ▾");
    ASSERT_TRUE(list_open());
    // "A  ▾" sits left of the open list, so the click cannot land on an entry.
    const ui::LoggedWidget other = ui.require("A  ▾");
    ui.click_at(other.center());  // one click: closes B's list, opens A's
    ASSERT_TRUE(list_open());
    EXPECT_EQ(ui.log().count("A"), 1);
    EXPECT_LT(ui.require("A").min.x, ui.require("B  ▾").min.x);
    ui.click("C");
    EXPECT_EQ(ws.patterns, (std::vector<Pattern>{{2, 1}, {2}}));
}

TEST_F(PatternDropDown, OverlongRowWrapsAndKeepsEveryControlUsable) {
    ws.patterns = {Pattern(30, 1)};
    ws.patterns.edit()[0].set(29, 2);
    ui.step(2);
    const float right = ImGui::GetIO().DisplaySize.x;
    ASSERT_EQ(ui.log().count("x"), 30);
    for (int s = 0; s < 29; ++s) EXPECT_LE(ui.require("B  ▾", s).max.x, right) << s;
    const ui::LoggedWidget& last = ui.require("C  ▾");
    EXPECT_LE(last.max.x, right);
    EXPECT_GT(last.min.y, ui.require("B  ▾", 0).max.y);  // on a later line
    // The count stays on the first line, right-aligned, clear of the selectors.
    const ui::LoggedWidget& count = ui.require("→ 68,630,377,364,883개");  // 3^29
    EXPECT_LT(count.max.y, ui.require("B  ▾", 0).max.y + 1.0f);
    for (int s = 0; s < 29; ++s) EXPECT_LT(ui.require("B  ▾", s).max.x, count.min.x) << s;
    ui.require("+그룹");

    ui.click("C  ▾");
    ui.click("A");
    EXPECT_EQ(ws.patterns[0].back(), 0u);
    ui.click("x", 29);
    EXPECT_EQ(ws.patterns[0].size(), 29u);
    ui.click("+그룹");
    EXPECT_EQ(ws.patterns[0].size(), 30u);
}

TEST(PatternDropDownOfManyGroups, DrawsTheEntriesInViewAtTheWidthOfTheLongestLabel) {
    // Thousands of groups: the list makes the entries it shows, yet is as
    // wide as its longest label wherever that sits, unnamed ones included.
    UiHarness ui;
    Workspace ws;
    WorkspaceEditor editor;
    const ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
    for (int g = 0; g < 5000; ++g) ws.groups.push_back({"g" + std::to_string(g), "k"});
    const std::string longest = "a group name far longer than any other one";
    ws.groups[4000].name = longest;
    ws.groups[4500].name = "";  // "그룹 4501"
    ws.patterns = {{0}};
    ui.set_draw([&] {
        begin_full_window();
        ui::draw_pattern_card({ws, editor, {}}, theme);
        ImGui::End();
    });
    ui.step(2);
    ui.click("g0  ▾");
    const ui::LoggedWidget& first = ui.require("g0");
    EXPECT_EQ(ui.find("g4999"), nullptr);
    EXPECT_EQ(ui.find(longest), nullptr);
    EXPECT_LT(ui.log().count("g1") + ui.log().count("g2000"), 2);
    // An entry's rectangle reaches half the item spacing past its text on
    // either side; the list's scroll bar takes nothing from the text.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    EXPECT_GE(first.max.x - first.min.x - spacing, ImGui::CalcTextSize(longest.c_str()).x);
    EXPECT_LT(first.max.x - first.min.x - spacing, ImGui::CalcTextSize(longest.c_str()).x + 1.0f);
    ui.click("g3");
    EXPECT_EQ(ws.patterns[0], (Pattern{3}));

    // Without the long name the widest is the unnamed group's label.
    ws.groups[4000].name = "g4000";
    ui.step(2);
    ui.click("g3  ▾");
    const ui::LoggedWidget& entry = ui.require("g0");
    const float unnamed = ImGui::CalcTextSize("그룹 4501").x;
    EXPECT_GE(entry.max.x - entry.min.x - spacing, std::max(unnamed, 85.0f));
    EXPECT_LT(entry.max.x - entry.min.x - spacing, std::max(unnamed, 85.0f) + 1.0f);
}

}  // namespace

}  // namespace kalvo::test
