// The shared drawing routines: card frame geometry and painting order, the
// looks of the button kinds, right alignment and centred rows.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "ui/main_view/widgets.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

// Each colour set here differs from the others, so a vertex colour found in the draw data points
// to exactly one of these entries.
ThemePalette test_palette() {
    ThemePalette p;
    p.card = {10, 20, 30};
    p.border = {40, 50, 60};
    p.hover_bg = {70, 80, 90};
    p.text_primary = {200, 201, 202};
    p.text_secondary = {150, 151, 152};
    p.accent = {1, 120, 240};
    p.danger = {240, 30, 30};
    return p;
}

// Packs a palette colour the way ImGui stores it in a vertex, so the two can be compared as plain
// integers.
ImU32 opaque(Rgb rgb) { return IM_COL32(rgb.r, rgb.g, rgb.b, 255); }

// Painting order of every opaque vertex colour in the frame's draw data:
// the position in the index stream at which the colour first appears.
struct Painted {
    ImU32 col;
    int first_index;
};

// Walks the index buffers rather than the vertices, because triangles are painted in index order.
// The counter runs on across the draw lists, so positions in different lists can be compared too.
std::vector<Painted> paint_order() {
    std::vector<Painted> out;
    int order = 0;
    ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (int i = 0; i < list->IdxBuffer.Size; ++i, ++order) {
            ImU32 col = list->VtxBuffer[list->IdxBuffer[i]].col;
            // Skips translucent vertices, such as the transparent outer rim ImGui adds to
            // antialiased shapes. The position still advances, as the loop header counts each
            // index.
            if ((col >> IM_COL32_A_SHIFT) != 255) continue;
            bool seen = false;
            for (const auto& p : out) seen = seen || p.col == col;
            // Keeps only the first appearance: a colour used at positions 6 and 40 is listed once,
            // with 6.
            if (!seen) out.push_back({col, order});
        }
    }
    return out;
}

// Returns -1 for a colour that was not painted opaquely. Callers must rule that out before
// comparing positions, since -1 would pass as "painted earlier".
int first_painted(ImU32 col) {
    for (const auto& p : paint_order())
        if (p.col == col) return p.first_index;
    return -1;
}

// Colours (alpha ignored, fully transparent ones skipped) of the vertices
// inside `w`'s rectangle, and whether any of them lies on its left edge.
struct RectPaint {
    std::set<ImU32> colours;
    bool touches_left_edge = false;
};

// Looks at vertices, not covered area: a large rectangle behind the widget adds nothing unless one
// of its corners falls inside the box. The result describes the latest frame drawn.
RectPaint paint_in(const ui::LoggedWidget& w) {
    RectPaint out;
    ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawVert& v : list->VtxBuffer) {
            if ((v.col >> IM_COL32_A_SHIFT) == 0) continue;
            // One unit of slack takes in outline vertices that lie just outside the logged box:
            // with min.x at 8, a vertex at 7.5 counts and one at 6 does not.
            if (v.pos.x < w.min.x - 1 || v.pos.x > w.max.x + 1 || v.pos.y < w.min.y - 1 || v.pos.y > w.max.y + 1)
                continue;
            // Forces full alpha so that partly transparent vertices compare equal to the values
            // made by opaque().
            out.colours.insert(v.col | IM_COL32_A_MASK);
            // Tells a button with a frame from bare text: a frame puts vertices on the left edge,
            // while the text button is expected to have none there.
            if (std::fabs(v.pos.x - w.min.x) <= 1.5f) out.touches_left_edge = true;
        }
    }
    return out;
}

// Opens a window of known size at the origin. It has no background, which would otherwise add
// colours of its own to the draw data. The caller must close it with ImGui::End.
void begin_plain_window() {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({600, 500});
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
}

}  // namespace

TEST(CardFrame, MarginsWidthHeightAndWhatFollows) {
    UiHarness ui;
    ThemePalette theme = test_palette();
    // Filled in by the draw callback and read after stepping, so the checks use the values of the
    // last frame.
    float outer_avail = 0, outer_left = 0, spacing_y = 0;
    ui.set_draw([&] {
        begin_plain_window();
        outer_avail = ImGui::GetContentRegionAvail().x;
        outer_left = ImGui::GetCursorScreenPos().x;
        spacing_y = ImGui::GetStyle().ItemSpacing.y;
        ui::begin_card("##card", theme);
        // A width of -FLT_MIN makes ImGui stretch the button to the right end of the available
        // region, which shows where the card puts its right margin.
        ImGui::Button("wide", {-FLT_MIN, 40});
        ui::log_last_item("wide");
        ImGui::Button("r", {30, 20});
        ui::log_last_item("r-left");
        ui::align_right(30);
        ImGui::Button("r2", {30, 20});
        ui::log_last_item("r-right");
        ui::end_card();
        ImGui::Button("after");
        ui::log_last_item("after");
        ImGui::End();
    });
    ui.step(2);
    const auto& card = ui.require("##card");
    const auto& wide = ui.require("wide");
    EXPECT_FLOAT_EQ(card.min.x, outer_left);
    EXPECT_FLOAT_EQ(card.max.x - card.min.x, outer_avail);
    EXPECT_FLOAT_EQ(wide.min.x, card.min.x + 16);
    EXPECT_FLOAT_EQ(wide.min.y, card.min.y + 16);
    EXPECT_FLOAT_EQ(wide.max.x, card.max.x - 16) << "full-width content keeps the right margin";
    EXPECT_FLOAT_EQ(ui.require("r-right").max.x, card.max.x - 16) << "right alignment inside the card";
    // Also shows that align_right stays on the current row: had "r2" gone to a new line, the card
    // would end further down than 16 below "r-left".
    EXPECT_FLOAT_EQ(card.max.y, ui.require("r-left").max.y + 16);
    EXPECT_FLOAT_EQ(ui.require("after").min.y, card.max.y + spacing_y);
    EXPECT_FLOAT_EQ(ui.require("after").min.x, outer_left);
}

TEST(CardFrame, BackgroundIsPaintedBehindTheContent) {
    UiHarness ui;
    ThemePalette theme = test_palette();
    const Rgb content{9, 99, 199};
    ui.set_draw([&] {
        begin_plain_window();
        ui::begin_card("##card", theme);
        ImVec2 p = ImGui::GetCursorScreenPos();
        // Drawing straight into the draw list takes no layout space, so the Dummy below reserves
        // the same 50 by 50 for the card to enclose.
        ImGui::GetWindowDrawList()->AddRectFilled(p, {p.x + 50, p.y + 50}, opaque(content));
        ImGui::Dummy({50, 50});
        ui::end_card();
        ImGui::End();
    });
    ui.step();
    int fill = first_painted(opaque(theme.card));
    int outline = first_painted(opaque(theme.border));
    int inside = first_painted(opaque(content));
    // These three must hold first, because a missing fill or outline gives -1 and would satisfy
    // the order checks below.
    ASSERT_GE(fill, 0);
    ASSERT_GE(outline, 0);
    ASSERT_GE(inside, 0);
    EXPECT_LT(fill, inside);
    EXPECT_LT(outline, inside);
}

TEST(CardFrame, ConsecutiveCardsAndTablesInsideStack) {
    UiHarness ui;
    ThemePalette theme = test_palette();
    ui.set_draw([&] {
        begin_plain_window();
        // Both cards hold a table with the same id "t", so this also covers repeated names in
        // neighbouring cards.
        for (const char* id : {"##a", "##b"}) {
            ui::begin_card(id, theme);
            if (ImGui::BeginTable("t", 2)) {
                ImGui::TableNextColumn();
                ImGui::TextUnformatted("x");
                ImGui::TableNextColumn();
                ImGui::TextUnformatted("y");
                ImGui::EndTable();
            }
            ui::end_card();
        }
        ImGui::End();
    });
    ui.step(2);
    EXPECT_GT(ui.require("##b").min.y, ui.require("##a").max.y);
    // 32 is the top and bottom margins of 16 together, the height of a card with nothing in it.
    // Anything above that comes from the table, so its height must reach the card.
    EXPECT_GT(ui.require("##a").max.y - ui.require("##a").min.y, 32.0f);
}

// Colours inside each button kind at rest (mouse elsewhere).
TEST(Buttons, LooksAtRest) {
    ThemePalette theme = test_palette();
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::set<ImU32> colours;
        bool outline;
    };
    // The colour sets are compared for equality, so an extra colour fails as surely as a missing
    // one. The lambdas hold theme by reference, so it must outlive this list.
    std::vector<Case> cases = {
        {"text", [&] { ui::text_button("ab", 12, theme.danger); }, {opaque(theme.danger)}, false},
        {"outline", [&] { ui::outline_button("ab", theme.accent); }, {opaque(theme.accent)}, true},
        {"secondary",
         [&] { ui::secondary_button("ab", theme); },
         {opaque(theme.hover_bg), opaque(theme.border), opaque(theme.text_primary)},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        ui.set_draw([&] {
            begin_plain_window();
            c.draw();
            ImGui::End();
        });
        // Near the bottom right corner of the 600 by 500 window, far from the button at the top
        // left, so that no hover look mixes into the colours.
        ui.io().MousePos = {590, 490};
        ui.step(2);
        RectPaint paint = paint_in(ui.require("ab"));
        EXPECT_EQ(paint.colours, c.colours);
        EXPECT_EQ(paint.touches_left_edge, c.outline);
    }
}

TEST(Buttons, ClickReportsOnceAndMeasuredSizeMatchesDrawn) {
    ThemePalette theme = test_palette();
    UiHarness ui;
    int clicks = 0;
    ImVec2 predicted;
    ui.set_draw([&] {
        begin_plain_window();
        // Asked for inside the window and just before drawing, so that the prediction and the
        // button see the same font and style.
        predicted = ui::styled_button_size("go", ui::outline_button_look(theme.accent));
        // Counts over all frames of the simulated click, so a button that reported both press and
        // release would give 2.
        if (ui::outline_button("go", theme.accent)) ++clicks;
        ImGui::End();
    });
    ui.step();
    ui.click("go");
    EXPECT_EQ(clicks, 1);
    const auto& go = ui.require("go");
    EXPECT_FLOAT_EQ(go.max.x - go.min.x, predicted.x);
    EXPECT_FLOAT_EQ(go.max.y - go.min.y, predicted.y);
}

TEST(CentredRow, ItemsOfDifferentHeightsShareTheirCentre) {
    UiHarness ui;
    ui.set_draw([&] {
        begin_plain_window();
        // Each item announces its height before it is drawn, and the row offsets it to share the
        // centre. In a row 40 high, heights 10, 30 and 20 start 15, 5 and 10 below the row's top.
        ui::CentredRow row(40);
        row.item(10);
        ImGui::Button("s", {20, 10});
        ui::log_last_item("s");
        row.item(30);
        ImGui::Button("t", {20, 30});
        ui::log_last_item("t");
        ImGui::BeginGroup();  // right alignment must not count from a group's indent
        row.item_right(20, 20);
        ImGui::Button("r", {20, 20});
        ui::log_last_item("r");
        ImGui::EndGroup();
        row.end();
        ImGui::Button("next");
        ui::log_last_item("next");
        ImGui::End();
    });
    ui.step(2);
    float centre = ui.require("s").center().y;
    EXPECT_FLOAT_EQ(ui.require("t").center().y, centre);
    EXPECT_FLOAT_EQ(ui.require("r").center().y, centre);
    EXPECT_GT(ui.require("t").min.x, ui.require("s").max.x);
    // The window starts at the viewport's origin and is 600 wide, so its content ends at 600 less
    // the window padding.
    EXPECT_FLOAT_EQ(ui.require("r").max.x, ImGui::GetMainViewport()->Pos.x + 600 - ImGui::GetStyle().WindowPadding.x);
    // The row's full 40 counts, not its tallest item: the bottom lies 20 below the centre although
    // "t" ends at 15.
    EXPECT_FLOAT_EQ(ui.require("next").min.y, centre + 20 + ImGui::GetStyle().ItemSpacing.y);
}

}  // namespace kalvo::test
