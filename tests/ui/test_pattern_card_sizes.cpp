// The pattern card's selector sizes and the layout of a long row, kept
// between frames: every selector is as wide as its text measures (or the
// least width), in any font, scale and frame padding; and the lines in view
// deep in a long row hold the slots a card drawing every line puts there,
// also after a rename, a font scale and a padding change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "draw_probe.hpp"
#include "core/text_template.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/pattern_card.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"
#include "../wine_fonts.hpp"

namespace kalvo::test {

namespace {

constexpr float kSelectorTextSize = 11.0f;  // points
constexpr float kLeastWidth = 85.0f;

// The text a selector showing group g of `groups` reads.
std::string selector_text(const std::vector<GroupData>& groups, std::size_t g) {
    if (g >= groups.size()) return fill_template(ui::text::kSelector, {ui::text::kUnknownGroup});
    const std::string label =
        groups[g].name.empty() ? fill_template(ui::text::kGroupName, {std::to_string(g + 1)}) : groups[g].name;
    return fill_template(ui::text::kSelector, {label});
}

// Names on both sides of the least width's edge, of every kind a selector
// shows: plain ASCII of wide and narrow characters, Hangul, unnamed groups
// ("그룹 N", numbers of one to three digits), a "##" and a "{}" taken as
// they are, a tab, a second line.
std::vector<GroupData> names_of_every_kind() {
    std::vector<GroupData> groups;
    auto add = [&](std::string name) { groups.push_back({std::move(name), "k"}); };
    for (int n = 1; n <= 16; ++n) {
        add(std::string(n, 'W'));
        add(std::string(n, '8'));
        add("g" + std::string(n, '0'));
        add(std::string(n * 2, 'i'));
    }
    for (const char* name : {"A", "~~~~~~~~", "   ", "a##b", "{}", "tab\tname", "two\nlines", "가", "가나다라마바사",
                             "g가1", "\xF0\x9F\x98\x80"})
        add(name);
    groups[0].name.clear();  // 그룹 1
    groups[9].name.clear();  // 그룹 10
    while (groups.size() < 100) add("");
    return groups;  // group 100 is "그룹 100"
}

// A card drawing `ws` in a window of `display`, its selector sizes kept
// (or measured afresh in each frame), at a frame padding and font scale.
struct Card {
    UiHarness ui;
    WorkspaceEditor editor;
    ui::SelectorSizes kept;
    ui::FontLibrary fonts;
    ImVec2 pad{4.0f, 3.0f};
    float font_scale = 1.0f;  // from the next frame on
    float scroll = 0.0f;
    Card(ImVec2 display, Workspace& ws, bool keep, bool interface_fonts = false) : ui(display) {
        ui.io().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // every line of the tall card drawn
        if (interface_fonts) {
            fonts.initialise(ui.io());
            ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
        }
        editor.start_from(ws);
        ui.set_draw([this, &ws, keep] {
            ImGui::GetStyle().FramePadding = pad;
            begin_full_window();
            ImGui::SetScrollY(scroll);
            const ThemePalette theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
            ui::draw_pattern_card({ws, editor, {}}, theme, nullptr, keep ? &kept : nullptr);
            if (after_card) after_card();
            editor.end_frame(ws, {});
            ImGui::End();
            ImGui::GetIO().FontGlobalScale = font_scale;  // from the next frame on, as a whole
        });
    }
    std::function<void()> after_card;  // inside the frame, after the card
};

}  // namespace

// Whatever the font, its scale and the frame padding, a selector is as
// wide as its text measures plus the padding, and never narrower than the
// least width: in a long row (kept between frames) and a short one, for
// every kind of name and an index past the groups.
TEST(PatternCardSelectorSizes, EverySelectorIsAsWideAsItsTextMeasuresOrTheLeastWidth) {
    for (const bool interface_fonts : {false, true}) {
        SCOPED_TRACE(interface_fonts ? "interface fonts" : "built-in font");
        if (interface_fonts && windows_fonts_missing_under_wine()) continue;
        Workspace ws;
        ws.groups = names_of_every_kind();
        Pattern every;
        for (std::size_t g = 0; g < ws.groups.size(); ++g) every.push_back(g);
        every.push_back(ws.groups.size() + 4);  // reads "?"
        ws.patterns = {every, Pattern{1, 9, 99}};
        Card card({1050.0f, 4000.0f}, ws, true, interface_fonts);
        std::vector<float> expected;  // per group, the last one for the unknown index
        card.after_card = [&] {
            expected.clear();
            for (std::size_t g = 0; g <= ws.groups.size(); ++g)
                expected.push_back(std::max(
                    kLeastWidth, ui::text_size(selector_text(ws.groups, g), kSelectorTextSize).x + 2.0f * card.pad.x));
        };
        // Paddings a quarter point apart move the edge across every width
        // the names measure.
        struct Setup {
            float pad_x, scale;
        };
        std::vector<Setup> setups;
        for (float pad_x = 2.0f; pad_x <= 22.0f; pad_x += 0.25f) setups.push_back({pad_x, 1.0f});
        setups.insert(setups.end(), {{12.0f, 1.3f}, {20.0f, 0.8f}, {4.0f, 1.0f}});
        for (const Setup& setup : setups) {
            SCOPED_TRACE("padding " + std::to_string(setup.pad_x) + ", scale " + std::to_string(setup.scale));
            card.pad.x = setup.pad_x;
            card.font_scale = setup.scale;
            card.ui.step(3);
            ASSERT_EQ(expected.size(), ws.groups.size() + 1);
            bool some_least = false, some_wider = false;
            for (std::size_t g = 0; g <= ws.groups.size(); ++g) {
                const std::string text = selector_text(ws.groups, g);
                const bool in_short_row = g == 1 || g == 9 || g == 99;
                for (int nth = 0; nth < (in_short_row ? 2 : 1); ++nth) {
                    const ui::LoggedWidget* w = card.ui.find(text, nth);
                    ASSERT_NE(w, nullptr) << text;
                    EXPECT_FLOAT_EQ(w->max.x - w->min.x, expected[g]) << text;
                }
                (expected[g] == kLeastWidth ? some_least : some_wider) = true;
            }
            EXPECT_TRUE(some_least && some_wider);  // the names straddle the edge
        }
    }
}

// A long row of plain names keeps no measure per group; a name that is
// not plain gets one.
TEST(PatternCardSelectorSizes, PlainNamesKeepNoMeasure) {
    Workspace ws;
    Pattern every;
    for (std::size_t g = 0; g < 500; ++g) {
        ws.groups.push_back({g % 2 == 0 ? "g" + std::to_string(g) : "", "k"});
        every.push_back(g);
    }
    ws.patterns = {every};
    Card card({1050.0f, 700.0f}, ws, true);
    card.ui.step(2);
    EXPECT_TRUE(card.kept.entries.empty());
    ws.groups[7].name = "가나다";
    card.ui.step(2);
    EXPECT_FALSE(card.kept.entries.empty());
    EXPECT_NE(card.ui.find(selector_text(ws.groups, 7)), nullptr);
}

// Scrolled deep into a row of 1,200 slots, the card keeping its layout
// draws on the lines in view exactly the selectors, at exactly the places,
// that a card tall enough to draw every line draws there; and so after a
// group above the view is renamed to a wide name (the lines break
// differently from it on), the font is scaled, the frame padding grows,
// and at the row's end with its "+그룹".
TEST(PatternCardLongRows, LinesInViewDeepInTheRowHoldWhatEveryLineDrawnPutsThere) {
    Workspace ws;
    Pattern every;
    for (std::size_t g = 0; g < 1200; ++g) {
        ws.groups.push_back({g % 97 == 13 ? "가나" + std::to_string(g) : "g" + std::to_string(g), "k"});
        every.push_back(g);
    }
    every.set(600, 5000);  // an index past the groups: "?"
    ws.patterns = {every};
    const std::size_t slots = every.size();
    Card tall({1050.0f, 12000.0f}, ws, false);
    Card view({1050.0f, 500.0f}, ws, true);
    view.scroll = 3000.0f;
    const auto label_of = [&](std::size_t s) { return selector_text(ws.groups, ws.patterns[0][s]); };
    struct Place {
        std::string label;
        float x, right, y;
        bool operator==(const Place&) const = default;
    };
    // The selectors the view draws; each where the tall card has it, and
    // every one the tall card has within the view drawn. Heights are taken
    // from the row's label "P1": at a fractional font scale ImGui's whole
    // points put the row itself a point apart in the two windows.
    const std::string row_label = fill_template(ui::text::kPatternLabel, {"1"});
    const auto compare = [&] {
        tall.ui.step(3);
        view.ui.step(3);
        EXPECT_NE(tall.ui.find(ui::text::kAddSlot), nullptr);  // the whole row drawn
        const float tall_row = tall.ui.require(row_label).min.y, view_row = view.ui.require(row_label).min.y;
        std::vector<Place> drawn;
        for (std::size_t s = 0; s < slots; ++s) {
            const std::string label = label_of(s);
            const ui::LoggedWidget* ref = tall.ui.find(label);
            if (ref == nullptr) {
                ADD_FAILURE() << label << " is not drawn by the tall card";
                continue;
            }
            const ui::LoggedWidget* got = view.ui.find(label);
            const float top_in_view = ref->min.y - tall_row + view_row;
            if (top_in_view >= 0.0f && top_in_view + (ref->max.y - ref->min.y) <= 500.0f) {
                EXPECT_NE(got, nullptr) << label << " is in view";
            }
            if (got == nullptr) continue;
            EXPECT_EQ(got->min.x, ref->min.x) << label;
            EXPECT_EQ(got->max.x, ref->max.x) << label;
            EXPECT_NEAR(got->min.y, top_in_view, 0.01f) << label;
            drawn.push_back({label, got->min.x, got->max.x, got->min.y});
        }
        // On a line the selectors keep one gap (join, removal and the
        // spacing between them), and every line starts under the first.
        std::optional<float> gap;
        for (std::size_t k = 1; k < drawn.size(); ++k) {
            if (drawn[k].y != drawn[k - 1].y) {
                EXPECT_EQ(drawn[k].x, drawn[0].x) << drawn[k].label;
                continue;
            }
            const float this_gap = drawn[k].x - drawn[k - 1].right;
            if (!gap) gap = this_gap;
            EXPECT_NEAR(this_gap, *gap, 0.01f) << drawn[k].label;
        }
        EXPECT_GT(drawn.size(), 30u);
        EXPECT_LT(drawn.size(), 200u);  // only the lines in view
        return drawn;
    };
    std::vector<Place> before;
    {
        SCOPED_TRACE("as loaded");
        before = compare();
    }
    const auto changes_view = [&](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<Place> after = compare();
        EXPECT_NE(after, before);
        before = after;
    };
    view.editor.set_field_text(ws, group_name(40), std::string(24, 'W'), {});
    changes_view("a rename above the view");
    // A plain name for a plain one keeps the row's layout; a measured one
    // for another is laid out again.
    view.editor.set_field_text(ws, group_name(700), "h700", {});
    {
        SCOPED_TRACE("a plain name for a plain one above the view");
        before = compare();
    }
    view.editor.set_field_text(ws, group_name(13), "가나다라마바사아자차카타파하", {});
    {
        SCOPED_TRACE("a wider name for a measured one above the view");
        before = compare();
    }
    tall.font_scale = view.font_scale = 1.2f;
    changes_view("the font scaled");
    tall.pad.x = view.pad.x = 9.0f;
    changes_view("a wider frame padding");
    // In the names' second block, past the view: seen at the row's end.
    view.editor.set_field_text(ws, group_name(1150), std::string(30, 'W'), {});
    view.scroll = 1e6f;  // to the end
    changes_view("a rename in a later block, at the row's end");
    const ui::LoggedWidget& add = view.ui.require(ui::text::kAddSlot);
    const ui::LoggedWidget& tall_add = tall.ui.require(ui::text::kAddSlot);
    EXPECT_EQ(add.min.x, tall_add.min.x);
    EXPECT_NEAR(add.min.y - view.ui.require(row_label).min.y, tall_add.min.y - tall.ui.require(row_label).min.y, 0.01f);
}

}  // namespace kalvo::test
