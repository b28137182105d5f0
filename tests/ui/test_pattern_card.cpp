// The pattern editor card driven through real ImGui frames: labels, counts,
// the deferred removals, adding slots and patterns, and the stripe fill.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "draw_probe.hpp"
#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "ui/main_view/pattern_card.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

std::string lines(int n, const char* stem) {
    std::string text;
    for (int k = 0; k < n; ++k) text += stem + std::to_string(k) + "\n";
    return text;
}

class PatternCard : public ::testing::Test {
protected:
    void SetUp() override {
        ui.set_draw([this] {
            begin_full_window();
            ui::draw_pattern_card({ws, editor, {}}, theme);
            ImGui::End();
        });
    }
    // Three groups of 2, 3 and 5 keywords, so every product names its factors.
    void three_groups() {
        ws.groups = {{"A", "a1\na2"}, {"B", "b1\nb2\nb3"}, {"C", "c1\nc2\nc3\nc4\nc5"}};
    }
    // Presses and releases over a widget; the frame of the release is the
    // last one drawn, so the test sees what the click changed in that frame.
    void press_release(std::string_view label, int nth = 0) {
        const ui::LoggedWidget& w = ui.require(label, nth);
        ui.move_mouse(w.center());
        ui.mouse_button(0, true);
        ui.mouse_button(0, false);
    }

    UiHarness ui;
    Workspace ws;
    WorkspaceEditor editor;
    ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
};

TEST_F(PatternCard, ShowsSelectorsCountAndSummarySkippingAnEmptyGroup) {
    ws.groups = {{"A", "a\nb\nc"}, {"B", "w\nx\ny\nz"}, {"C", ""}};
    ws.patterns = {{0, 1, 2}};
    ui.step(2);
    ui.require("P1");
    ui.require("A  ▾");
    ui.require("B  ▾");
    ui.require("C  ▾");
    EXPECT_EQ(ui.log().count("+"), 2);
    ui.require("→ 12개");
    ui.require("1개 패턴  ·  예상 결과: 12개 (중복 제거 전)");
    EXPECT_EQ(ui.find("삭제"), nullptr);
}

TEST_F(PatternCard, SelectorTextsAndCounts) {
    struct Case {
        std::vector<GroupData> groups;
        Pattern pattern;
        std::vector<std::string> selectors;
        std::string count;
    };
    const std::vector<Case> cases = {
        // An unnamed group is shown by its 1-based position.
        {{{"A", "a"}, {"", "x\ny"}}, {1, 0}, {"그룹 2  ▾", "A  ▾"}, "→ 2개"},
        // An index naming no group shows "?" and adds nothing.
        {{{"A", "a\nb"}, {"B", "x\ny\nz"}, {"C", "c"}}, {5, 1}, {"?  ▾", "B  ▾"}, "→ 3개"},
        {{{"A", "a\nb"}}, {5}, {"?  ▾"}, "→ 0개"},
        // A repeated group multiplies again.
        {{{"A", "a\nb"}}, {0, 0, 0}, {"A  ▾", "A  ▾", "A  ▾"}, "→ 8개"},
        // Names ImGui would read as ids are shown as typed.
        {{{"a##b", "a"}}, {0}, {"a##b  ▾"}, "→ 1개"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count + " / " + c.selectors.front());
        ws.groups = c.groups;
        ws.patterns = {c.pattern};
        ui.step(2);
        for (std::size_t s = 0; s < c.selectors.size(); ++s) {
            int nth = 0;
            for (std::size_t t = 0; t < s; ++t) nth += c.selectors[t] == c.selectors[s];
            ui.require(c.selectors[s], nth);
        }
        ui.require(c.count);
    }
}

TEST_F(PatternCard, EmptyPatternShowsOnlyItsLabelAddButtonAndZero) {
    three_groups();
    ws.patterns = {{}};
    ui.step(2);
    ui.require("P1");
    ui.require("+그룹");
    ui.require("→ 0개");
    EXPECT_EQ(ui.find("x"), nullptr);
    EXPECT_EQ(ui.find("+"), nullptr);
}

TEST_F(PatternCard, TwoPatternsBothDeletableAndOnlyTheSecondStriped) {
    three_groups();
    ws.patterns = {{0}, {1}};
    ui.step(2);
    EXPECT_EQ(ui.log().count("삭제"), 2);
    const ui::StripeColour c = ui::pattern_stripe_colour(theme.input_bg);
    const VertexBox stripe = painted(IM_COL32(c.r, c.g, c.b, c.a));
    EXPECT_TRUE(stripe.contains(ui.require("P2").center()));
    EXPECT_FALSE(stripe.contains(ui.require("P1").center()));
    // The stripe spans the row: count and delete button sit on it too.
    EXPECT_TRUE(stripe.contains(ui.require("삭제", 1).center()));
}

TEST(PatternStripe, IsInputBackgroundAtThirtyPercentInLinearLight) {
    struct Case {
        Rgb input_bg;
        ui::StripeColour expected;
    };
    const std::vector<Case> cases = {
        {{18, 18, 35}, {20, 20, 53, 77}},      // dark input_bg: premultiplied (6, 6, 16)
        {{255, 255, 255}, {255, 255, 255, 77}},  // light: premultiplied 149 saturates
        {{0, 0, 0}, {0, 0, 0, 77}},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::pattern_stripe_colour(c.input_bg), c.expected);
    // The selection example of the dark theme: accent (79, 142, 247) at 30 %.
    EXPECT_EQ(fade_in_linear_light({79, 142, 247}, 0.3), (PremultipliedRgba{42, 80, 144, 77}));
    EXPECT_EQ(fade_in_linear_light({59, 123, 245}, 0.15), (PremultipliedRgba{19, 48, 103, 38}));
}

TEST_F(PatternCard, AddSlotAppendsGroupZeroAndShowsRemoveButtons) {
    three_groups();
    ws.patterns = {{2}};
    ui.step(2);
    EXPECT_EQ(ui.find("x"), nullptr);  // the last position cannot be removed
    ui.click("+그룹");
    EXPECT_EQ(ws.patterns[0], (Pattern{2, 0}));
    EXPECT_EQ(ui.log().count("x"), 2);
    ui.require("→ 10개");
}

TEST_F(PatternCard, RemovingASlotShiftsTheRestAndCountsFollowNextFrame) {
    three_groups();
    ws.patterns = {{2, 0, 1}};
    ui.step(2);
    ui.require("→ 30개");
    press_release("x", 0);
    EXPECT_EQ(ws.patterns[0], (Pattern{0, 1}));
    // The row's count was taken before the click; the total after it.
    ui.require("→ 30개");
    ui.require("1개 패턴  ·  예상 결과: 6개 (중복 제거 전)");
    ui.step();
    ui.require("→ 6개");
    ui.require("A  ▾");
    ui.require("B  ▾");
    EXPECT_EQ(ui.find("C  ▾"), nullptr);
}

TEST_F(PatternCard, AddPatternNamesEveryGroupAndIsDrawnAtOnce) {
    three_groups();
    ws.groups.push_back({"D", "d"});
    ws.patterns = {{0}};
    ui.step(2);
    EXPECT_EQ(ui.find("P2"), nullptr);
    press_release("+ 패턴 추가");
    ASSERT_EQ(ws.patterns.size(), 2u);
    EXPECT_EQ(ws.patterns[1], (Pattern{0, 1, 2, 3}));
    ui.require("P2");
    ui.require("→ 30개", 0);
    EXPECT_EQ(ui.log().count("삭제"), 2);
    ui.require("2개 패턴  ·  예상 결과: 32개 (중복 제거 전)");
}

TEST_F(PatternCard, AddPatternWithoutGroupsAppendsAnEmptyPattern) {
    ws.patterns = {{}};
    ui.step(2);
    ui.click("+ 패턴 추가");
    ASSERT_EQ(ws.patterns.size(), 2u);
    EXPECT_TRUE(ws.patterns[1].empty());
}

TEST_F(PatternCard, DeletingAPatternShowsInTheSummaryAtOnceAndRenumbersNextFrame) {
    three_groups();
    ws.patterns = {{0}, {1}, {2}};
    ui.step(2);
    ui.require("3개 패턴  ·  예상 결과: 10개 (중복 제거 전)");
    press_release("삭제", 0);
    EXPECT_EQ(ws.patterns, (std::vector<Pattern>{{1}, {2}}));
    ui.require("P3");  // rows were drawn before the removal
    ui.require("2개 패턴  ·  예상 결과: 8개 (중복 제거 전)");
    ui.step();
    ui.require("P2");
    EXPECT_EQ(ui.find("P3"), nullptr);
    EXPECT_EQ(ui.log().count("삭제"), 2);
    ui.click("삭제", 1);
    EXPECT_EQ(ws.patterns, (std::vector<Pattern>{{1}}));
    EXPECT_EQ(ui.find("삭제"), nullptr);  // the last pattern cannot be deleted
}

TEST_F(PatternCard, LargeCountsHaveCommasAndThePatternCountHasNone) {
    ws.groups = {{"A", lines(1000, "a")}, {"B", lines(1234, "b")}};
    ws.patterns.assign(1000, Pattern{});
    ws.patterns.edit()[0] = {0, 1};
    ui.step(2);
    ui.require("→ 1,234,000개");
    ui.require("1000개 패턴  ·  예상 결과: 1,234,000개 (중복 제거 전)");
}

// 160 rows of three groups, among them three of 40 positions that wrap
// over several lines: few enough that a window drawing them all keeps its
// draw list to 16-bit indices.
Workspace rows_of_one_and_of_many_lines() {
    Workspace ws;
    ws.groups = {{"A", "a"}, {"B", "b"}, {"", "c"}};
    for (int i = 0; i < 160; ++i)
        ws.patterns.push_back(i % 60 == 7 ? Pattern(40, static_cast<std::size_t>(i % 3)) : Pattern{0, 1, 2});
    return ws;
}

// Rows out of view are not drawn, yet the card keeps the height it has
// with every row drawn: the summary below them lands where it would, also
// past rows long enough to wrap over several lines.
TEST(PatternCardRows, RowsOutOfViewAreNotDrawnAndTheCardKeepsItsHeight) {
    Workspace ws = rows_of_one_and_of_many_lines();
    WorkspaceEditor editor;
    const ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
    const std::string summary = fill_template(ui::text::kPatternsSummary, {"160", "160"});
    auto summary_top = [&](ImVec2 display, bool& last_row_drawn) {
        UiHarness ui(display);
        ui.set_draw([&] {
            begin_full_window();
            ui::draw_pattern_card({ws, editor, {}}, theme);
            ImGui::End();
        });
        ui.step(2);
        last_row_drawn = ui.find(fill_template(ui::text::kPatternLabel, {"160"})) != nullptr;
        return ui.require(summary).min.y;
    };
    bool all_drawn = false, last_drawn = true;
    const float tall = summary_top({1050.0f, 20000.0f}, all_drawn);
    const float clipped = summary_top({1050.0f, 800.0f}, last_drawn);
    EXPECT_TRUE(all_drawn);
    EXPECT_FALSE(last_drawn);
    EXPECT_NEAR(clipped, tall, 0.5f);
}

// With the card's state kept between frames, rows out of view above and
// below are passed over in runs, and every drawn row and the summary land
// where a card drawing every row puts them; a rename that makes rows wrap
// (noticed by the editor at the end of its frame) and a pattern edit reach
// the rows out of view within the next frames.
TEST(PatternCardRows, KeptRowsLandWhereEveryRowDrawnPutsThemAndFollowChanges) {
    Workspace ws = rows_of_one_and_of_many_lines();
    const ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
    const std::string summary_label = fill_template(ui::text::kPatternsSummary, {"160", "160"});
    const auto row_label = [](int k) { return fill_template(ui::text::kPatternLabel, {std::to_string(k)}); };
    struct Card {
        UiHarness ui;
        WorkspaceEditor editor;
        ui::SelectorSizes kept;
        float scroll = 0.0f;        // asked for
        float shown_scroll = 0.0f;  // as ImGui keeps it within the card
        Card(ImVec2 display, Workspace& ws, const ThemePalette& theme, bool keep) : ui(display) {
            ui.io().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // every row of the tall card drawn
            editor.start_from(ws);
            ui.set_draw([&, keep] {
                begin_full_window();
                if (scroll > 0.0f) ImGui::SetScrollY(scroll);
                shown_scroll = ImGui::GetScrollY();
                ui::draw_pattern_card({ws, editor, {}}, theme, nullptr, keep ? &kept : nullptr);
                editor.end_frame(ws, {});
                ImGui::End();
            });
        }
        // Where a widget lands on the card, scrolling included; NaN when not drawn.
        float top_of(const std::string& label) const {
            const ui::LoggedWidget* w = ui.find(label);
            return w != nullptr ? w->min.y + shown_scroll : std::nanf("");
        }
    };
    Card all({1050.0f, 20000.0f}, ws, theme, false);
    Card kept({1050.0f, 700.0f}, ws, theme, true);
    kept.scroll = 2500.0f;
    // `hides`: the rows far above and below the view are not drawn (a row
    // that may wrap always is).
    const auto compare = [&](const std::string& summary, bool hides) {
        all.ui.step(3);
        kept.ui.step(3);
        int drawn = 0;
        for (int k = 1; k <= 160; ++k) {
            const float top = kept.top_of(row_label(k)), expected = all.top_of(row_label(k));
            const bool in_view = expected >= kept.shown_scroll && expected + 40.0f < kept.shown_scroll + 700.0f;
            if (in_view) EXPECT_FALSE(std::isnan(top)) << row_label(k) << " is in view";
            if (std::isnan(top)) continue;
            ++drawn;
            EXPECT_NEAR(top, expected, 0.5f) << row_label(k);
        }
        EXPECT_GT(drawn, 3);
        EXPECT_EQ(std::isnan(kept.top_of(row_label(1))), hides);    // above the view
        EXPECT_EQ(std::isnan(kept.top_of(row_label(160))), hides);  // below it
        kept.scroll = 0.0f;  // the summary: scrolled to it from the top
        kept.ui.step(1);
        kept.scroll = all.top_of(summary) - 300.0f;
        kept.ui.step(3);
        EXPECT_NEAR(kept.top_of(summary), all.top_of(summary), 0.5f);
        kept.scroll = 2500.0f;
    };
    {
        SCOPED_TRACE("as loaded");
        compare(summary_label, true);
    }
    {
        SCOPED_TRACE("a rename that makes every row wrap");
        ws.groups[0].name = std::string(70, 'W');
        compare(summary_label, false);
    }
    {
        SCOPED_TRACE("a pattern edited in place");
        ws.groups[0].name = "A";
        ws.patterns.edit()[30] = Pattern(40, 1);
        compare(summary_label, true);
    }
}

// A row of many positions keeps its count, selectors and layout between
// frames: every frame draws exactly what a card measuring afresh draws, in
// view and scrolled into the row, also after a rename that makes the row
// wrap differently, a changed keyword count and a position edited.
TEST(PatternCardRows, ALongRowKeptBetweenFramesIsDrawnAsMeasuredAfresh) {
    Workspace ws;
    ws.groups = {{"A", "a"}, {"B", "b\nbb"}, {"C", "c"}};
    Pattern long_row;  // one position of B: 2 results
    for (std::size_t s = 0; s < 300; ++s) long_row.push_back(s == 5 ? 1 : s % 2 == 0 ? 0 : 2);
    ws.patterns = {{0, 1}, long_row};
    const ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
    struct Card {
        UiHarness ui{{1050.0f, 700.0f}};
        WorkspaceEditor editor;
        ui::SelectorSizes kept;
        float scroll = 0.0f;
        Card(Workspace& ws, const ThemePalette& theme, bool keep) {
            ui.io().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
            editor.start_from(ws);
            ui.set_draw([&, keep] {
                begin_full_window();
                ImGui::SetScrollY(scroll);
                ui::draw_pattern_card({ws, editor, {}}, theme, nullptr, keep ? &kept : nullptr);
                editor.end_frame(ws, {});
                ImGui::End();
            });
        }
    };
    Card kept(ws, theme, true), fresh(ws, theme, false);
    // `from`: the first frame that must match; a change behind the editor's
    // back reaches it at the end of the frame after it.
    // Scrolled into the row, then unscrolled (the row's count in view); a
    // scroll asked for shows from the next frame.
    const auto same_frames = [&](int from) {
        for (int frame = 0; frame < 6; ++frame) {
            kept.scroll = fresh.scroll = frame < 3 ? 400.0f : 0.0f;
            kept.ui.step(1);
            fresh.ui.step(1);
            if (frame < from) continue;
            const auto& a = kept.ui.log().items;
            const auto& b = fresh.ui.log().items;
            ASSERT_EQ(a.size(), b.size()) << "frame " << frame;
            ASSERT_GT(a.size(), 20u);
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].label, b[k].label) << k;
                EXPECT_EQ(a[k].min.x, b[k].min.x) << a[k].label;
                EXPECT_EQ(a[k].min.y, b[k].min.y) << a[k].label;
            }
        }
    };
    {
        SCOPED_TRACE("as loaded");
        same_frames(0);
        EXPECT_NE(kept.ui.find("→ 2개"), nullptr);
    }
    {
        SCOPED_TRACE("a rename through the editor");
        kept.editor.set_field_text(ws, group_name(0), "A much longer name", {});
        same_frames(0);
    }
    {
        SCOPED_TRACE("a rename behind the editor's back");
        ws.groups[2].name = "Another long name";
        same_frames(1);
    }
    {
        SCOPED_TRACE("a keyword count");
        ws.groups[1].text = "b\nbb\nbbb";
        kept.editor.texts_replaced(ws);
        fresh.editor.texts_replaced(ws);
        same_frames(0);
        EXPECT_NE(kept.ui.find("→ 3개"), nullptr);
    }
    {
        SCOPED_TRACE("a position edited");
        ws.patterns.edit()[1].set(40, 2);
        same_frames(1);
    }
}

}  // namespace

}  // namespace kalvo::test

namespace kalvo::test {

// Selector sizes kept between frames follow a renamed group: the row is
// laid out as a card measuring afresh lays it out.
TEST(PatternCardSelectorSizes, ARenamedGroupIsMeasuredAgain) {
    UiHarness ui;
    Workspace ws;
    ws.groups = {{"A", "a"}, {"B", "b"}};
    ws.patterns = {{0, 1}};
    const ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
    WorkspaceEditor editor;
    editor.start_from(ws);
    ui::SelectorSizes kept;
    bool keep = true;
    ui.set_draw([&] {
        begin_full_window();
        ui::draw_pattern_card({ws, editor, {}}, theme, nullptr, keep ? &kept : nullptr);
        ImGui::End();
    });
    ui.step(2);
    const float short_width = ui.require("A  ▾").max.x - ui.require("A  ▾").min.x;
    ws.groups[0].name = "A much longer group name";
    ui.step(1);
    const ui::LoggedWidget renamed = ui.require("A much longer group name  ▾");
    const ui::LoggedWidget next = ui.require("B  ▾");
    EXPECT_GT(renamed.max.x - renamed.min.x, short_width + 40.0f);
    keep = false;
    ui.step(1);
    EXPECT_EQ(ui.require("A much longer group name  ▾").max.x, renamed.max.x);
    EXPECT_EQ(ui.require("B  ▾").min.x, next.min.x);
}

}  // namespace kalvo::test
