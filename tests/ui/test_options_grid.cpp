// The options grid driven through real ImGui frames: which separator chip
// is selected, the custom separator field, toggles and the length fields.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "app/combinator_app.hpp"
#include "draw_probe.hpp"
#include "ui/main_view/options_grid.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

// Runs the options grid in a full window and checks both sides of each input: the value stored in
// the app's options and what the next frames show. Tests set the options directly, step a frame so
// the grid picks them up, then click, type or drag through the harness. Chip selection has no flag
// to query, so it is read from the accent colour painted inside a chip's box. That makes the
// result depend on the last frame drawn, which is why some tests step once more before looking.
const std::vector<std::string> kSeparatorChips = {"공백", "없음", "쉼표", "-", "_", "직접입력"};

class OptionsGrid : public ::testing::Test {
protected:
    void SetUp() override {
        ui.set_draw([this] {
            begin_full_window();
            // The custom mode flag travels apart from the options because the separator text alone
            // can't tell the modes apart: "-" may be the preset or typed by hand.
            ui::draw_options_grid({app.workspace, app.editor, edit_time(app)}, app.custom_separator_mode, app.theme);
            ImGui::End();
        });
        // The callback reads the theme only when a frame is drawn, so setting it here, before the
        // first step, is early enough.
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);
        ui.step(2);
    }
    // A chip is shown selected (or on) when the last frame filled it with the accent.
    bool filled(const std::string& chip) const {
        const ui::LoggedWidget& w = ui.require(chip);
        return painted(ui::colour(app.theme.accent), w.min, w.max).count > 0;
    }
    // Collects the filled chips in the order of kSeparatorChips. Comparing the result with a
    // one-element list therefore checks that this chip is selected and that no other is.
    std::vector<std::string> selected_separator_chips() const {
        std::vector<std::string> selected;
        for (const std::string& chip : kSeparatorChips)
            if (filled(chip)) selected.push_back(chip);
        return selected;
    }
    bool custom_field_shown() const { return ui.find("##separator") != nullptr; }

    UiHarness ui;
    CombinatorApp app;
};

using Chips = std::vector<std::string>;

TEST_F(OptionsGrid, DefaultSeparatorSelectsOnlySpaceWithoutField) {
    EXPECT_EQ(selected_separator_chips(), Chips{"공백"});
    EXPECT_FALSE(custom_field_shown());
    ui.require("구분자");
    ui.require("접두어");
    ui.require("옵션");
}

TEST_F(OptionsGrid, PresetChipsSetTheSeparatorAndLeaveCustomMode) {
    struct Case {
        std::string chip;
        std::string separator;
    };
    // The stored text is not always the label: the comma chip stores a comma and a space, and "없음"
    // stores an empty string.
    const std::vector<Case> cases = {
        {"쉼표", ", "}, {"없음", ""}, {"-", "-"}, {"_", "_"}, {"공백", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        // Each case starts in custom mode with a text that no preset has, so the click itself must
        // change both the separator and the mode.
        app.workspace.options.separator = "|";
        app.custom_separator_mode = true;
        ui.step();
        ui.click(c.chip);
        EXPECT_EQ(app.workspace.options.separator, c.separator);
        EXPECT_FALSE(app.custom_separator_mode);
        EXPECT_FALSE(custom_field_shown());
        EXPECT_EQ(selected_separator_chips(), Chips{c.chip});
    }
}

TEST_F(OptionsGrid, CustomModeKeepsTheTextAndEditsItInTheField) {
    app.workspace.options.separator = "-";
    ui.step();
    ui.click("직접입력");
    EXPECT_TRUE(app.custom_separator_mode);
    EXPECT_EQ(app.workspace.options.separator, "-");
    ASSERT_TRUE(custom_field_shown());
    EXPECT_EQ(selected_separator_chips(), Chips{"직접입력"});

    ui.click("##separator");
    // End puts the caret behind "-", so that Backspace deletes it wherever the click placed the
    // caret.
    ui.press_key(ImGuiKey_End);
    ui.press_key(ImGuiKey_Backspace);
    // Empty in custom mode: "없음" is not shown selected.
    EXPECT_EQ(app.workspace.options.separator, "");
    EXPECT_EQ(selected_separator_chips(), Chips{"직접입력"});
    ui.type_text("|");
    EXPECT_EQ(app.workspace.options.separator, "|");
    // A typed text equal to a preset still selects only "직접입력".
    ui.press_key(ImGuiKey_Backspace);
    ui.type_text("-");
    // The fill is read from the last frame, so one more is drawn with the text already back to
    // "-".
    ui.step();
    EXPECT_EQ(app.workspace.options.separator, "-");
    EXPECT_EQ(selected_separator_chips(), Chips{"직접입력"});
}

TEST_F(OptionsGrid, LoadedUnknownSeparatorSelectsNoChipAndShowsNoField) {
    // Custom mode stays off here: the field follows that flag, not the fact that "|" matches no
    // preset.
    app.workspace.options.separator = "|";
    ui.step();
    EXPECT_EQ(selected_separator_chips(), Chips{});
    EXPECT_FALSE(custom_field_shown());
}

TEST_F(OptionsGrid, ToggleChipsFlipTheirOptions) {
    ASSERT_TRUE(app.workspace.options.dedup_enabled);
    ASSERT_FALSE(app.workspace.options.sort_enabled);
    EXPECT_TRUE(filled("중복제거"));
    EXPECT_FALSE(filled("정렬"));
    ui.click("중복제거");
    ui.click("정렬");
    EXPECT_FALSE(app.workspace.options.dedup_enabled);
    EXPECT_TRUE(app.workspace.options.sort_enabled);
    // Draws a frame with both options already changed before the fills are read.
    ui.step();
    EXPECT_FALSE(filled("중복제거"));
    EXPECT_TRUE(filled("정렬"));
    ui.click("중복제거");
    EXPECT_TRUE(app.workspace.options.dedup_enabled);
}

TEST_F(OptionsGrid, AffixFieldsStoreTextAsTyped) {
    ui.click("##prefix");
    // The blanks next to the brackets must survive, as trimming would change the joined text.
    ui.type_text("[ ");
    ui.click("##suffix");
    ui.type_text(" ]");
    EXPECT_EQ(app.workspace.options.prefix, "[ ");
    EXPECT_EQ(app.workspace.options.suffix, " ]");
}

TEST_F(OptionsGrid, PastedTabsReachTheSeparatorAndAffixesByteForByte) {
    app.custom_separator_mode = true;
    app.workspace.options.separator.clear();
    ui.step();
    struct Case {
        const char* field;
        std::string* text;
    };
    // The pointers lead straight into the app's options, so each check reads the value as it
    // stands after the latest frame.
    const Case cases[] = {{"##separator", &app.workspace.options.separator},
                          {"##prefix", &app.workspace.options.prefix},
                          {"##suffix", &app.workspace.options.suffix}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ImGui::SetClipboardText(c.text == &app.workspace.options.separator ? "\t" : "p\tq");
        ui.click(c.field);
        ui.press_key(ImGuiKey_V, true);
        EXPECT_EQ(*c.text, c.text == &app.workspace.options.separator ? "\t" : "p\tq");
        // Tab itself still moves the focus on and types nothing.
        const ImGuiID field = ImGui::GetActiveID();
        // With no active field the ID would be 0, and the check that Tab moves the focus would
        // prove nothing.
        ASSERT_NE(field, 0u);
        ui.press_key(ImGuiKey_Tab);
        EXPECT_NE(ImGui::GetActiveID(), field);
        EXPECT_EQ(*c.text, c.text == &app.workspace.options.separator ? "\t" : "p\tq");
        ui.click("옵션");  // leave the field
        EXPECT_EQ(*c.text, c.text == &app.workspace.options.separator ? "\t" : "p\tq");
    }
}

TEST_F(OptionsGrid, OneClickTypesALengthClampedToItsRangeAndRefusesOtherText) {
    struct Case {
        std::string field;
        std::string typed;
        std::size_t min_chars, max_chars;
    };
    // Each row lists both lengths expected afterwards; the one not typed into keeps its 7 or 9.
    // The minimum is capped at 100 and the maximum at 1000. The two are not held in order: a
    // minimum of 42 stands beside a maximum of 9.
    const std::vector<Case> cases = {
        {"##min_chars", "500", 100, 9},
        {"##min_chars", "42", 42, 9},
        {"##max_chars", "5000", 7, 1000},
        {"##max_chars", " 3 ", 7, 3},
        // A negative number clamps to 0 rather than wrapping to the top.
        {"##min_chars", "-5", 0, 9},
        // Not whole numbers: refused, the old value stays (not 13, 10 or 1).
        {"##min_chars", "1e3", 7, 9},
        {"##max_chars", "0x10", 7, 9},
        {"##max_chars", "1.5", 7, 9},
        {"##min_chars", "", 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " '" + c.typed + "'");
        app.workspace.options.min_chars = 7;
        app.workspace.options.max_chars = 9;
        ui.step(30);  // half a second: the next click is not a double click
        ui.click(c.field);
        ASSERT_NE(ImGui::GetActiveID(), 0u) << "one click is enough to type";
        // Selecting all and deleting empties the field first, so the typed text stands alone and
        // the last case submits an empty field.
        ui.press_key(ImGuiKey_A, true);
        ui.press_key(ImGuiKey_Delete);
        ui.type_text(c.typed);
        ui.press_key(ImGuiKey_Enter);
        EXPECT_EQ(app.workspace.options.min_chars, c.min_chars);
        EXPECT_EQ(app.workspace.options.max_chars, c.max_chars);
        EXPECT_EQ(ImGui::GetActiveID(), 0u);
    }
}

TEST_F(OptionsGrid, DraggingMovesOneUnitPerPointFromThePress) {
    // A copy, so both drags are measured from the same starting place whatever later frames log.
    const ui::LoggedWidget field = ui.require("##max_chars");
    ui.move_mouse(field.center());
    ui.mouse_button(0, true);
    ImVec2 p = field.center();
    for (int k = 0; k < 10; ++k) {  // 20 points in small steps, as a hand drags
        p.x += 2.0f;
        ui.move_mouse(p);
    }
    ui.mouse_button(0, false);
    // Ten moves of 2 points raise the length from 0 to 20. Losing the first few points to a drag
    // threshold would give a smaller number.
    EXPECT_EQ(app.workspace.options.max_chars, 20u) << "every point of the drag counts";
    EXPECT_EQ(ImGui::GetActiveID(), 0u) << "a drag does not start typing";

    ui.step(30);  // half a second: the next press is not a double click
    ui.move_mouse(field.center());
    ui.mouse_button(0, true);
    // One jump of 300 points to the left would take 20 down to -280; the length must stop at 0 and
    // not wrap round to a huge unsigned value.
    ui.move_mouse({field.center().x - 300.0f, field.center().y});
    ui.mouse_button(0, false);
    EXPECT_EQ(app.workspace.options.max_chars, 0u);
}

}  // namespace

}  // namespace kalvo::test
