// The keyword group card driven through whole frames: summary and counts,
// typing, adding and removing groups by clicking, column layout.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "app/frame.hpp"
#include "draw_probe.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "core/text_template.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

constexpr const char* kAdd = "+ 그룹 추가";
// Every column's remove button carries this same label, so tests tell the buttons apart by their
// position among the matches, counted from 0.
constexpr const char* kRemove = "×";

// Patterns hold group indices counted from 0, while the default names count from 1: index 0 is "그룹
// 1". Nothing checks the indices here, so a case can pass a pattern that points past the groups.
Workspace workspace_of(std::vector<std::string> texts, std::vector<Pattern> patterns = {}) {
    Workspace ws;
    for (std::size_t i = 0; i < texts.size(); ++i) ws.groups.push_back({default_group_name(i + 1), texts[i]});
    ws.patterns = std::move(patterns);
    return ws;
}

// The count labels "(n)" of the last frame, in column order.
std::vector<std::string> count_labels(const UiHarness& ui) {
    std::vector<std::string> out;
    for (const auto& item : ui.log().items)
        if (item.label.size() >= 3 && item.label.front() == '(' && item.label.back() == ')') out.push_back(item.label);
    return out;
}

std::vector<std::string> names(const Workspace& ws) {
    std::vector<std::string> out;
    for (const auto& g : ws.groups) out.push_back(g.name);
    return out;
}

// Every line ends in a newline, the last one too, so lines(12) holds 12 keywords but takes 13 rows
// in a text area.
std::string lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text.append("k").append(std::to_string(i)).append("\n");
    return text;
}

// The harness is declared after the app and so destroyed first; the draw callback, which reaches
// the app through this, does not outlive it.
struct GroupCardTest : ::testing::Test {
    CombinatorApp app;
    UiHarness ui;
    void SetUp() override {
        ui.set_draw([this] { update_frame(app); });
    }
    // For checks on the very frame of the click: it stops at the release, so the log still
    // describes that frame. The button's centre is read from the previous frame's log before the
    // mouse moves.
    void press_and_release(const char* label, int nth = 0) {
        ui.move_mouse(ui.require(label, nth).center());
        ui.mouse_button(0, true);
        ui.mouse_button(0, false);  // the click lands in this frame
    }
};

}  // namespace

TEST_F(GroupCardTest, SummaryCountsAndRemoveButtonsFollowTheGroups) {
    // Lines of nothing but whitespace count as no keyword, so " \n\n" gives (0). The summary
    // groups thousands with a comma and the column label does not. A single group has no remove
    // button.
    struct Case {
        std::vector<std::string> texts;
        std::string summary;
        std::vector<std::string> counts;
        int remove_buttons;
    };
    const std::vector<Case> cases = {
        {{"", "", ""}, "3개 그룹 · 총 0개 키워드", {"(0)", "(0)", "(0)"}, 3},
        {{"a\nb", " \n\n", "x"}, "3개 그룹 · 총 3개 키워드", {"(2)", "(0)", "(1)"}, 3},
        {{"a", "b"}, "2개 그룹 · 총 2개 키워드", {"(1)", "(1)"}, 2},
        {{lines(1234)}, "1개 그룹 · 총 1,234개 키워드", {"(1234)"}, 0},
        {{lines(1000), lines(234)}, "2개 그룹 · 총 1,234개 키워드", {"(1000)", "(234)"}, 2},
        {{}, "0개 그룹 · 총 0개 키워드", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        // The workspace is assigned directly, without the editor, and the counts must follow all
        // the same. With no groups at all, the pattern {0} names a group that does not exist, and
        // the frame has to cope with it.
        app.workspace = workspace_of(c.texts, {{0}});
        ui.step(2);
        EXPECT_NE(ui.find(c.summary), nullptr);
        EXPECT_EQ(count_labels(ui), c.counts);
        EXPECT_EQ(ui.log().count(kRemove), c.remove_buttons);
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_NE(ui.find("##name" + std::to_string(i)), nullptr);
            EXPECT_NE(ui.find("##keywords" + std::to_string(i)), nullptr);
        }
        // The name field one past the last group must be absent, which shows that no column of the
        // previous, larger case is left.
        EXPECT_EQ(ui.find("##name" + std::to_string(c.texts.size())), nullptr);
    }
}

TEST_F(GroupCardTest, TypedKeywordsAreCountedInTheFrameThatAppliesThem) {
    app.workspace = workspace_of({"", "", "a"}, {{0, 1, 2}});
    ui.step(2);
    ui.click("##keywords0");
    // Three of the four lines hold a keyword; the blank one is skipped. The spaces around the last
    // keyword stay in the text, and the total is 3 + 0 + 1 = 4.
    ui.type_text("서울\n경기\n\n  부산  ");
    EXPECT_EQ(app.workspace.groups[0].text, "서울\n경기\n\n  부산  ");
    EXPECT_EQ(count_labels(ui), (std::vector<std::string>{"(3)", "(0)", "(1)"}));
    EXPECT_NE(ui.find("3개 그룹 · 총 4개 키워드"), nullptr);
}

// A group of one line given a second line by typing and brought back to
// one: its count, the card's total and the patterns' expected results
// follow every key.
TEST_F(GroupCardTest, ALineTypedIntoAOneLineGroupAndTakenBackIsCountedAtEveryKey) {
    app.workspace = workspace_of({"a", "x\ny"}, {{0, 1}});
    ui.step(2);
    ui.click("##keywords0");
    // The caret goes behind the "a", so that the typed newline is appended and Backspace takes
    // characters off the end.
    ui.press_key(ImGuiKey_End);
    struct Step {
        const char* typed;  // nullptr: Backspace
        const char* text;
        const char* count;
        const char* total;
        const char* expected;
    };
    // The second group always has 2 keywords, so the expected results are the first group's count
    // times 2: "a\nb" gives 2 x 2 = 4. With the first group empty the result is still 2, not 0: an
    // empty group does not wipe out the product.
    const Step steps[] = {
        {"\nb", "a\nb", "(2)", "총 4개", "4"},
        {nullptr, "a\n", "(1)", "총 3개", "2"},
        {nullptr, "a", "(1)", "총 3개", "2"},
        {nullptr, "", "(0)", "총 2개", "2"},
        {" c\n\nd", " c\n\nd", "(2)", "총 4개", "4"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        if (step.typed != nullptr) ui.type_text(step.typed);
        else ui.press_key(ImGuiKey_Backspace);
        ui.step();
        EXPECT_EQ(app.workspace.groups[0].text, step.text);
        EXPECT_EQ(count_labels(ui), (std::vector<std::string>{step.count, "(2)"}));
        EXPECT_NE(ui.find(std::string("2개 그룹 · ") + step.total + " 키워드"), nullptr);
        EXPECT_NE(ui.find(fill_template(ui::text::kPatternsSummary, {"1", step.expected})), nullptr);
    }
}

// The patterns' expected results, kept between frames, follow each edit
// of what they are made of, and a rename (which they are not) leaves them.
TEST_F(GroupCardTest, TheExpectedResultsFollowEveryEditOfThePatternsAndTheGroups) {
    // The groups hold 2, 3 and 1 keywords. A pattern's expected results are the product over its
    // positions, and the card shows the sum over all patterns; {0, 1} gives 2 x 3 = 6.
    app.workspace = workspace_of({"a\nb", "x\ny\nz", "k"}, {{0, 1}});
    ui.step(2);
    Workspace& ws = app.workspace;
    WorkspaceEditor& editor = app.editor;
    struct Step {
        const char* what;
        std::function<void()> edit;
        const char* patterns;
        const char* expected;
    };
    // The steps build on each other, so their order matters. Picking group 2 gives 2 x 1 = 2, and
    // the added position doubles that to 4. The new pattern adds 2 x 3 x 1 = 6, making 10.
    // Dropping the first position leaves 2 + 6 = 8. Without the first group the patterns give 1 +
    // 3 = 4, and undo brings back 8.
    const Step steps[] = {
        {"as loaded", [] {}, "1", "6"},
        {"a group picked", [&] { editor.set_pattern_slot(ws, 0, 1, 2); }, "1", "2"},
        {"a rename", [&] { editor.set_field_text(ws, group_name(0), "새 이름", {}); }, "1", "2"},
        {"a position added", [&] { editor.add_pattern_slot(ws, 0); }, "1", "4"},
        {"a pattern of every group added", [&] { editor.add_pattern(ws); }, "2", "10"},
        {"a position removed", [&] { editor.remove_pattern_slot(ws, 0, 0); }, "2", "8"},
        {"a group removed", [&] { editor.remove_group(ws, 0); }, "2", "4"},
        {"undone", [&] { editor.undo(ws); }, "2", "8"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        ui.step(2);
        EXPECT_NE(ui.find(fill_template(ui::text::kPatternsSummary, {step.patterns, step.expected})), nullptr)
            << ::testing::PrintToString(ws.patterns.list());
    }
}

TEST_F(GroupCardTest, AddingAGroupByClickGrowsOnlyTheFirstPatternAndDrawsTheColumnAtOnce) {
    struct Case {
        std::size_t groups;
        std::vector<Pattern> before, after;
    };
    // Only the first pattern takes in the new group's index. With no patterns none is created,
    // whereas a pattern that exists but is empty receives index 0.
    const std::vector<Case> cases = {
        {3, {{0, 1, 2}, {1}}, {{0, 1, 2, 3}, {1}}},
        {0, {}, {}},
        {0, {{}}, {{0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups);
        app.workspace = workspace_of(std::vector<std::string>(c.groups), c.before);
        ui.step(2);
        // The checks below read the log of the release frame itself; a column that appeared one
        // frame later would fail them.
        press_and_release(kAdd);
        std::string new_id = "##name" + std::to_string(c.groups);
        EXPECT_NE(ui.find(new_id), nullptr) << "the new column is drawn in the frame of the click";
        EXPECT_NE(ui.find(std::to_string(c.groups + 1) + "개 그룹 · 총 0개 키워드"), nullptr);
        ASSERT_EQ(app.workspace.groups.size(), c.groups + 1);
        EXPECT_EQ(app.workspace.groups.back().name, "그룹 " + std::to_string(c.groups + 1));
        EXPECT_EQ(app.workspace.groups.back().text, "");
        EXPECT_EQ(app.workspace.patterns, c.after);
        ui.step();
    }
}

TEST_F(GroupCardTest, RemovingTheSecondOfFourGroupsRewritesThePatterns) {
    app.workspace = workspace_of({"a", "b", "c", "d"}, {{0, 1, 2, 3}, {1, 1}, {3, 1}});
    ui.step(2);
    // This removes index 1. {0, 1, 2, 3} loses it and the higher indices move down, giving {0, 1,
    // 2}; {1, 1} is left empty and is dropped; {3, 1} becomes {2}.
    ui.click(kRemove, 1);
    EXPECT_EQ(names(app.workspace), (std::vector<std::string>{"그룹 1", "그룹 3", "그룹 4"}));
    EXPECT_EQ(app.workspace.groups[1].text, "c");
    EXPECT_EQ(app.workspace.patterns, (std::vector<Pattern>{{0, 1, 2}, {2}}));
    EXPECT_EQ(count_labels(ui).size(), 3u);
    EXPECT_NE(ui.find("3개 그룹 · 총 3개 키워드"), nullptr);
}

TEST_F(GroupCardTest, RemovingDownToOneGroupHidesTheRemoveButton) {
    app.workspace = workspace_of({"a", "b"}, {{1}});
    ui.step(2);
    EXPECT_EQ(ui.log().count(kRemove), 2);
    ui.click(kRemove, 1);
    EXPECT_EQ(names(app.workspace), (std::vector<std::string>{"그룹 1"}));
    // The only pattern named just the removed group. Instead of leaving the workspace without a
    // pattern, the removal ends with one over the group that remains.
    EXPECT_EQ(app.workspace.patterns, (std::vector<Pattern>{{0}}));
    EXPECT_EQ(ui.log().count(kRemove), 0);
}

TEST_F(GroupCardTest, ColumnsShareTheCardWidthEvenly) {
    app.workspace = workspace_of({"", "", ""}, {{0, 1, 2}});
    ui.step(2);
    const auto& card = ui.require("##groups_card");
    float left = card.min.x + 16, right = card.max.x - 16;
    // The card keeps 16 points of padding on each side, and three columns have two gaps of 10
    // between them, hence the 20 taken off before dividing.
    float w = (right - left - 20) / 3;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& area = ui.require("##keywords" + std::to_string(i));
        const auto& name = ui.require("##name" + std::to_string(i));
        float column_left = left + i * (w + 10);
        // The field sits 7 points inside its column, a margin of 6 plus an outline of 1, and so is
        // 14 narrower than the column.
        EXPECT_NEAR(area.min.x, column_left + 7, 0.01);
        EXPECT_NEAR(area.max.x - area.min.x, w - 14, 0.01);
        EXPECT_NEAR(name.max.x - name.min.x, w - 80, 1.0);  // ImGui floors item widths
        EXPECT_GT(area.min.y, name.max.y);
        EXPECT_LE(ui.require(kRemove, i).max.x, column_left + w + 0.01);
    }
}

TEST_F(GroupCardTest, KeywordAreaGrowsWithItsLinesUpToItsCeiling) {
    app.workspace = workspace_of({"", lines(12), lines(20)}, {{0, 1}});
    ui.step(2);
    auto height = [&](const char* id) { return ui.require(id).max.y - ui.require(id).min.y; };
    float line = ImGui::GetTextLineHeight();
    // An empty group still gets 8 rows. Twelve lines need 13 because of the newline at their end,
    // and twenty would need 21 but stop at the ceiling of 16.
    EXPECT_GE(height("##keywords0"), 8 * line);
    EXPECT_GE(height("##keywords1"), 13 * line);
    EXPECT_GE(height("##keywords2"), 16 * line);
    EXPECT_LT(height("##keywords2"), 17 * line) << "20 lines scroll inside 16 rows";
}

TEST_F(GroupCardTest, ManyGroupsShrinkWithoutFailing) {
    // 40 columns are still usable; 300 run past the window (no minimum
    // width), and only those within it are drawn.
    for (std::size_t n : {40u, 300u}) {
        SCOPED_TRACE(n);
        app.workspace = workspace_of(std::vector<std::string>(n, "a"), {{0}});
        ui.step(2);
        EXPECT_NE(ui.find(std::to_string(n) + "개 그룹 · 총 " + std::to_string(n) + "개 키워드"), nullptr);
        float previous = -1e9f;
        for (std::size_t i = 0; i < n; ++i) {
            const auto* area = ui.find("##keywords" + std::to_string(i));
            // The first missing column ends the walk. The one before it must start beyond x =
            // 1000, close to the window's right edge, so a column skipped too early is caught; the
            // very last column must be missing too.
            if (n == 300 && area == nullptr) {
                EXPECT_GT(previous, 1000.0f) << "column " << i << " within the window was not drawn";
                EXPECT_EQ(ui.find("##keywords" + std::to_string(n - 1)), nullptr);
                break;
            }
            ASSERT_NE(area, nullptr);
            EXPECT_GT(area->max.x - area->min.x, 0.0f);
        // Left edges only: ImGui reports a stretched rectangle for a
            // one-point-wide multi-line field now and then.
            EXPECT_GT(area->min.x, previous) << "column " << i;
            previous = area->min.x;
        }
        if (n == 40) {
            // The last of the 40 buttons is clicked to show that even a column this narrow can
            // still be removed.
            ui.click(kRemove, static_cast<int>(n) - 1);
            EXPECT_EQ(app.workspace.groups.size(), n - 1);
        }
    }
}

TEST_F(GroupCardTest, InNarrowColumnsTheCountNeverLiesUnderTheRemoveButton) {
    // 8 columns leave room for both; at 12 and 20 the count gives way.
    for (std::size_t n : {8u, 12u, 20u}) {
        SCOPED_TRACE(n);
        app.workspace = workspace_of(std::vector<std::string>(n, lines(60)), {{0}});
        ui.step(2);
        // The remove buttons must be there at every width; when space runs short it is the count
        // that is left out.
        ASSERT_EQ(ui.log().count(kRemove), n);
        std::size_t counts = 0;
        for (const auto& item : ui.log().items) {
            if (item.label != "(60)") continue;
            ++counts;
            for (std::size_t i = 0; i < n; ++i) {
                const auto& remove = ui.require(kRemove, static_cast<int>(i));
                // Only the horizontal extents are compared, and edges that just touch do not count
                // as an overlap. Each count is held against every button, so one spilling into a
                // neighbouring column is caught too.
                EXPECT_FALSE(item.min.x < remove.max.x && remove.min.x < item.max.x)
                    << "a count at x " << item.min.x << " overlaps remove button " << i;
            }
        }
        // Only at 8 columns must every count be drawn; at the narrower widths any number of them
        // passes, as long as none overlaps a button.
        if (n == 8) EXPECT_EQ(counts, n);
    }
}

// A column past the window's edge is not drawn, but its lines still set
// the row's height and its keywords still count.
TEST_F(GroupCardTest, AHiddenTallColumnStillSetsTheRowsHeight) {
    // Measures the card with one 12-line column among 400 groups of one line. An index of 400 lies
    // past the end, so no column is tall then.
    auto card_height = [&](std::size_t tall_column) {
        std::vector<std::string> texts(400, "a");
        if (tall_column < texts.size()) texts[tall_column] = lines(12);
        app.workspace = workspace_of(texts, {{0}});
        ui.step(2);
        const auto& card = ui.require("##groups_card");
        return card.max.y - card.min.y;
    };
    const float drawn = card_height(0);
    const float hidden = card_height(399);
    EXPECT_EQ(ui.find("##keywords399"), nullptr);
    EXPECT_NEAR(hidden, drawn, 0.01f);
    // The hidden column's 12 keywords and 399 single ones make 411. This and the check for the
    // undrawn field must come before the next card_height call, which replaces the workspace and
    // the log.
    EXPECT_NE(ui.find("400개 그룹 · 총 411개 키워드"), nullptr);
    EXPECT_GT(hidden, card_height(400) + 1.0f);  // no tall column at all: lower
}

TEST_F(GroupCardTest, KeywordAreaIsOneInputBoxWhoseOutlineTurnsAccentWhenHoveredOrFocused) {
    app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
    app.workspace = workspace_of({"", ""}, {{0, 1}});
    ui.move_mouse({1000, 790});
    ui.step(2);
    // The widget is copied, not referenced, because the frames drawn below write a new log while
    // its rectangle is still needed.
    const ui::LoggedWidget area = ui.require("##keywords0");
    // The text-area frame reaches 7 points (margin 6 + outline 1) around the field.
    const ImVec2 lo{area.min.x - 7, area.min.y - 7}, hi{area.max.x + 7, area.max.y + 7};
    // Counts matches in the latest frame's drawing with the alpha fixed at 255, so a
    // half-transparent use of a colour is not counted.
    auto count = [&](Rgb rgb, ImVec2 a, ImVec2 b) { return painted(IM_COL32(rgb.r, rgb.g, rgb.b, 255), a, b).count; };
    EXPECT_GT(count(app.theme.input_bg, area.min, area.max), 0);
    EXPECT_EQ(count(app.theme.card, area.min, area.max), 0) << "no card-coloured box inside the frame";
    EXPECT_GT(count(app.theme.border, lo, hi), 0);
    EXPECT_EQ(count(app.theme.accent, lo, hi), 0);

    ui.move_mouse(area.center());
    EXPECT_GT(count(app.theme.accent, lo, hi), 0) << "hovered";
    ui.click("##keywords0");
    // The pointer leaves the area after the click, so an accent outline can now only come from
    // focus and not from hovering.
    ui.move_mouse({1000, 790});
    EXPECT_GT(count(app.theme.accent, lo, hi), 0) << "focused";
}

}  // namespace kalvo::test
