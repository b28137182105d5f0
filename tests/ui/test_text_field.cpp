// Text fields never alter the user's text: characters above U+FFFF,
// private-use characters, malformed UTF-8 and NUL bytes survive focusing,
// editing and leaving a field byte for byte; only what was typed changes.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>

#include "draw_probe.hpp"
#include "ui/fonts.hpp"
#include "ui/text/field_mapping.hpp"
#include "ui/text/glyph_codes.hpp"
#include "ui/text_field.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

const ThemePalette kTheme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);

using namespace std::string_literals;

// Texts the 16-bit field would damage, each with something after the
// troublesome part so a shifted or dropped byte shows.
const std::string kFragileTexts[] = {
    "a😀b𠀀\uE000",                  // emoji, rare CJK, a private-use character the user typed
    "\uE000\uE001😀\uE002𠀀",          // stand-ins must avoid the text's own private-use characters
    "x\xFFy\xC0\xAFz\xED\xA0\x80w",   // stray byte, overlong slash, encoded surrogate
    "p\0q"s,                          // NUL inside the string
    "cut\xF0\x9F\x98",                // emoji missing its last byte
    "키워드😀",
    "a\tb\t",                         // tabs, dropped from anything ImGui inserts
};

struct FieldCase {
    bool multiline;
};

class FieldRoundTrip : public ::testing::TestWithParam<FieldCase> {
protected:
    UiHarness ui;
    std::string text;
    std::string other = "other";
    int changes = 0;

    void draw() {
        ui.set_draw([this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 400));
            ImGui::Begin("w");
            bool changed = GetParam().multiline ? ui::input_text_multiline("##field", text, kTheme, ImVec2(500, 120))
                                                : ui::input_text("##field", text, kTheme, nullptr, 500.0f);
            if (changed) ++changes;
            ui::input_text("##other", other, kTheme, nullptr, 500.0f);
            ImGui::End();
        });
        ui.step();
    }
};

TEST_P(FieldRoundTrip, FocusingAndLeavingKeepsEveryByte) {
    for (const std::string& original : kFragileTexts) {
        SCOPED_TRACE(original);
        text = original;
        changes = 0;
        draw();
        ui.click("##field");
        ui.step(3);
        ui.click("##other");
        EXPECT_EQ(text, original);
        EXPECT_EQ(changes, 0);
    }
}

TEST_P(FieldRoundTrip, TypingChangesOnlyTheTypedCharacters) {
    for (const std::string& original : kFragileTexts) {
        SCOPED_TRACE(original);
        text = original;
        draw();
        ui.click("##field");
        ui.press_key(ImGuiKey_End, true);  // Ctrl+End: the very end in either field
        ui.type_text("x가");
        ui.click("##other");
        EXPECT_EQ(text, original + "x가");
    }
}

TEST_P(FieldRoundTrip, EscapeLeavesTheFieldAndKeepsWhatWasTyped) {
    text = "a";
    draw();
    ui.click("##field");
    ui.press_key(ImGuiKey_End, true);
    ui.type_text("b");
    ui.press_key(ImGuiKey_Escape);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(ImGui::GetActiveID(), 0u);
    ui.type_text("c");  // nothing is focused any more
    EXPECT_EQ(text, "ab");
}

TEST_P(FieldRoundTrip, DeletingRemovesOneWholeCharacter) {
    text = "a😀";
    draw();
    ui.click("##field");
    ui.press_key(ImGuiKey_End, true);
    ui.press_key(ImGuiKey_Backspace);
    EXPECT_EQ(text, "a");
}

// The stand-ins are fixed while the field is active: after the first
// character is deleted the rest must still map back to what it was,
// although a fresh mapping of the shorter text would choose differently.
TEST_P(FieldRoundTrip, StandInsStayFixedWhileTheFieldIsActive) {
    text = "😀𠀀";
    draw();
    ui.click("##field");
    ui.press_key(ImGuiKey_Home, true);
    ui.press_key(ImGuiKey_Delete);
    EXPECT_EQ(text, "𠀀");
    ui.type_text("z");
    EXPECT_EQ(text, "z𠀀");
    ui.press_key(ImGuiKey_Z, true);  // undo the typing, then the deletion
    ui.press_key(ImGuiKey_Z, true);
    ui.click("##other");
    EXPECT_EQ(text, "😀𠀀");
}

TEST_P(FieldRoundTrip, ClipboardCarriesTheUsersCharacters) {
    text = "a😀b\xFF";
    other = "x";
    draw();
    ui.click("##field");
    ui.press_key(ImGuiKey_A, true);
    ui.press_key(ImGuiKey_C, true);
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), "a😀b\xFF");

    ImGui::SetClipboardText("𠀀z");  // copied from another program
    ui.click("##other");
    ui.press_key(ImGuiKey_End);
    ui.press_key(ImGuiKey_V, true);
    ui.click("##field");
    EXPECT_EQ(other, "x𠀀z");
    EXPECT_EQ(text, "a😀b\xFF");
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldRoundTrip, ::testing::Values(FieldCase{false}, FieldCase{true}),
                         [](const auto& info) { return info.param.multiline ? "Multiline" : "SingleLine"; });

TEST(FieldMapping, StandInsAreUnusedPrivateUseCharacters) {
    ui::text::FieldMapping mapping;
    ui::text::extend_mapping(mapping, "\uE000😀\uE001𠀀\xFF😀");
    ASSERT_EQ(mapping.entries.size(), 3u);
    for (const auto& e : mapping.entries) {
        EXPECT_GE(e.stand_in, 0xE002);
        EXPECT_LE(e.stand_in, 0xF8FF);
    }
    EXPECT_EQ(ui::text::to_field("😀", mapping).size(), 3u);  // one BMP character
    EXPECT_EQ(ui::text::from_field(ui::text::to_field("\uE000😀\xFFz", mapping), mapping), "\uE000😀\xFFz");
}

TEST(FieldMapping, ExhaustedPrivateUseAreaMakesTheFieldReadOnly) {
    // Every private-use character present plus one more unit to map.
    std::string text;
    for (char32_t c = 0xE000; c <= 0xF8FF; ++c) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    text += "😀";
    ui::text::FieldMapping mapping;
    ui::text::extend_mapping(mapping, text);
    EXPECT_FALSE(mapping.complete);

    UiHarness ui;
    std::string other;
    const std::string original = text;
    ui.set_draw([&] {
        ImGui::Begin("w");
        ui::input_text("##full", text, kTheme, nullptr, 300.0f);
        ui::input_text("##other", other, kTheme, nullptr, 300.0f);
        ImGui::End();
    });
    ui.step();
    ui.click("##full");
    ui.type_text("x");
    ui.press_key(ImGuiKey_Backspace);
    ui.click("##other");
    EXPECT_TRUE(text == original) << "the full field was edited";
}

// Total vertices of the last frame: a drawn hint adds glyph quads.
int vertex_count() {
    ImDrawData* data = ImGui::GetDrawData();
    return data != nullptr ? data->TotalVtxCount : 0;
}

TEST(MultilineHint, ShownWhileEmptyFocusedOrNot) {
    UiHarness ui;
    std::string text, other;
    const char* hint = nullptr;
    ui.set_draw([&] {
        ImGui::Begin("w");
        ui::input_text_multiline("##area", text, kTheme, ImVec2(300, 100), hint);
        ui::input_text("##other", other, kTheme, nullptr, 300.0f);
        ImGui::End();
    });
    ui.step(2);  // a new window is hidden in its first frame
    int without_hint = vertex_count();
    hint = "hint\nlines";
    ui.step();
    EXPECT_GE(vertex_count(), without_hint + 4 * 9) << "nine hint glyphs drawn";

    text = "a";
    ui.step();
    int with_text = vertex_count();
    hint = nullptr;
    ui.step();
    EXPECT_EQ(vertex_count(), with_text) << "no hint over text";

    // Focused and still empty: the hint stays until the first character.
    text.clear();
    hint = "hint\nlines";
    ui.click("##area");
    ASSERT_TRUE(ImGui::IsAnyItemActive());
    int active_with_hint = vertex_count();
    hint = nullptr;
    ui.step();
    EXPECT_GE(active_with_hint, vertex_count() + 4 * 9) << "hint drawn while focused";
    hint = "hint\nlines";
    ui.type_text("x");
    int typed = vertex_count();
    hint = nullptr;
    ui.step();
    EXPECT_EQ(vertex_count(), typed) << "gone with the first character";
}

// True when some vertex of the last frame samples the atlas at `uv`.
bool frame_uses_uv(ImVec2 uv) {
    ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; data != nullptr && i < data->CmdListsCount; ++i)
        for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer)
            if (v.uv.x == uv.x && v.uv.y == uv.y) return true;
    return false;
}

TEST(FieldGlyphs, StandInsBorrowTheGlyphOnlyDuringTheWidget) {
    UiHarness ui;
    ui::FontLibrary fonts;
    fonts.initialise(ui.io());
    fonts.note_text("😀");
    fonts.add_pending_glyphs(1e9);
    ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    ImFont* body = ui.io().FontDefault;
    ASSERT_NE(body, nullptr);
    const ImFontGlyph* emoji = body->FindGlyphNoFallback(fonts.glyph_code_for(U'😀'));
    ASSERT_NE(emoji, nullptr);

    std::string text = "a😀";
    ui.set_draw([&] {
        ImGui::Begin("w");
        ui::input_text("##f", text, kTheme, nullptr, 300.0f);
        ImGui::End();
        // Outside the widget the stand-in (the first private-use character)
        // is not aliased: a user's own U+E000 elsewhere draws as itself.
        EXPECT_EQ(ImGui::GetFont()->FindGlyphNoFallback(0xE000), nullptr);
    });
    ui.step(2);  // a new window is hidden in its first frame
    EXPECT_TRUE(frame_uses_uv(ImVec2(emoji->U0, emoji->V0))) << "the emoji is drawn from its atlas glyph";
    text = "a";
    ui.step();
    EXPECT_FALSE(frame_uses_uv(ImVec2(emoji->U0, emoji->V0)));
}

// A user's own private-use characters where the atlas keeps the button
// emoji (U+F8FE is 📋's glyph, U+F8FD 💾's) are never drawn as those emoji,
// in a field or in a label, and their bytes are kept.
TEST(FieldGlyphs, UsersPrivateUseCharactersAreNotTheButtonEmoji) {
    UiHarness ui;
    ui::FontLibrary fonts;
    fonts.initialise(ui.io());
    ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    ImFont* body = ui.io().FontDefault;
    const ImFontGlyph* clipboard = body->FindGlyphNoFallback(0xF8FE);
    const ImFontGlyph* disk = body->FindGlyphNoFallback(0xF8FD);
    ASSERT_NE(clipboard, nullptr);
    ASSERT_NE(disk, nullptr);

    std::string text = "a\uF8FE\uF8FDb";
    std::string shown_label = "x\uF8FEy";
    ui.set_draw([&] {
        ImGui::Begin("w");
        ui::input_text("##f", text, kTheme, nullptr, 300.0f);
        ImGui::TextUnformatted(ui::display_text(shown_label).c_str());
        ImGui::End();
    });
    ui.step(2);
    EXPECT_FALSE(frame_uses_uv(ImVec2(clipboard->U0, clipboard->V0)));
    EXPECT_FALSE(frame_uses_uv(ImVec2(disk->U0, disk->V0)));
    EXPECT_EQ(text, "a\uF8FE\uF8FDb");
    // The button itself still shows its emoji.
    shown_label = "📋 x";
    ui.step();
    EXPECT_TRUE(frame_uses_uv(ImVec2(clipboard->U0, clipboard->V0)));

    ui::text::FieldMapping mapping;
    ui::text::extend_mapping(mapping, text);
    ASSERT_EQ(mapping.entries.size(), 2u);
    for (const auto& e : mapping.entries) EXPECT_FALSE(ui::text::is_glyph_code(e.stand_in)) << static_cast<int>(e.stand_in);
    EXPECT_EQ(ui::text::from_field(ui::text::to_field(text, mapping), mapping), text);
}

// Colours painted inside a logged widget's rectangle in the last frame.
int painted_in(const ui::LoggedWidget& w, Rgb rgb) {
    return painted(IM_COL32(rgb.r, rgb.g, rgb.b, 255), w.min, w.max).count;
}

TEST(FieldLook, InputBackgroundAndAnAccentOutlineWhileHoveredOrFocused) {
    UiHarness ui;
    std::string a, b;
    ui.set_draw([&] {
        begin_full_window();
        ui::input_text("##a", a, kTheme, nullptr, 200.0f);
        ui::input_text("##b", b, kTheme, nullptr, 200.0f);
        ImGui::End();
    });
    ui.move_mouse({900, 700});
    ui.step();
    const ui::LoggedWidget field = ui.require("##a");
    // The dark palette's input_bg (18, 18, 35), never the card colour.
    EXPECT_GT(painted_in(field, kTheme.input_bg), 0);
    EXPECT_EQ(painted_in(field, kTheme.card), 0);
    EXPECT_GT(painted_in(field, kTheme.border), 0) << "1-point border outline at rest";
    EXPECT_EQ(painted_in(field, kTheme.accent), 0);

    ui.move_mouse(field.center());
    EXPECT_GT(painted_in(field, kTheme.accent), 0) << "hovered";
    ui.click("##a");
    ui.move_mouse({900, 700});
    EXPECT_GT(painted_in(field, kTheme.accent), 0) << "focused, pointer elsewhere";
    ui.click("##b");
    ui.move_mouse({900, 700});
    EXPECT_EQ(painted_in(field, kTheme.accent), 0) << "left";
    EXPECT_GT(painted_in(ui.require("##b"), kTheme.accent), 0);
}

TEST(FieldLook, FramelessFieldShowsOnlyTheAccentOutline) {
    UiHarness ui;
    std::string name = "n";
    ui.set_draw([&] {
        begin_full_window();
        ui::input_text_frameless("##name", name, kTheme, 200.0f);
        ImGui::End();
    });
    ui.move_mouse({900, 700});
    ui.step(2);
    const ui::LoggedWidget field = ui.require("##name");
    EXPECT_EQ(painted_in(field, kTheme.input_bg), 0);
    EXPECT_EQ(painted_in(field, kTheme.border), 0);
    EXPECT_EQ(painted_in(field, kTheme.accent), 0);
    ui.move_mouse(field.center());
    EXPECT_GT(painted_in(field, kTheme.accent), 0);
}

}  // namespace
}  // namespace kalvo::test
