// Composition of Hangul through an input method: the pre-edit text follows
// SDL's editing events, clears on commit, and is drawn and reported at the
// text cursor of the active field.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/ime.hpp"
#include "ui/text_field.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

const ThemePalette kTheme = resolve_palette(ThemeMode::Dark, AccentColor::Blue, nullptr);

SDL_Event editing(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
    return e;
}

SDL_Event editing_ext(char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    e.editExt.text = text;
    return e;
}

SDL_Event input(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

SDL_Event key_down() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    return e;
}

TEST(ImeComposition, FollowsEditingEventsAndClearsOnCommit) {
    char long_text[] = "가나다라마바사아자차카타파하가나다";  // longer than an SDL_TEXTEDITING event holds
    struct Step {
        SDL_Event event;
        bool consumed;
        std::string preedit;
    };
    const std::vector<Step> steps = {
        {editing("ㅎ"), true, "ㅎ"},
        {editing("하"), true, "하"},
        {key_down(), false, "하"},  // other events pass through untouched
        {editing("한"), true, "한"},
        {input("한"), false, ""},  // committed: the backend inserts it into the field
        {editing("ㄱ"), true, "ㄱ"},
        {editing(""), true, ""},  // composition cancelled
        {editing_ext(long_text), true, long_text},
        {input("가"), false, ""},
    };
    ui::ImeComposition ime;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ime.handle_event(steps[i].event), steps[i].consumed);
        EXPECT_EQ(ime.preedit(), steps[i].preedit);
    }
}

TEST(ImeComposition, DrawsAtTheCursorOfTheActiveField) {
    UiHarness ui;
    ui::ImeComposition ime;
    std::string text, other;
    ui.set_draw([&] {
        ImGui::SetNextWindowPos(ImVec2(100, 50));
        ImGui::Begin("w", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        ui::input_text("##other", other, kTheme, nullptr, 300.0f);
        ui::input_text_multiline("##area", text, kTheme, ImVec2(300, 120));
        ImGui::End();
        ime.draw_and_place();
    });
    ui.step(2);

    // Nothing is active: nothing is placed or drawn.
    ime.handle_event(editing("가"));
    ui.step();
    EXPECT_FALSE(ime.placed().has_value());

    ui.click("##area");
    const ui::LoggedWidget area = ui.require("##area");
    ASSERT_TRUE(ime.placed().has_value());
    ui::ImeRect start = *ime.placed();
    EXPECT_GE(start.x, area.min.x);
    EXPECT_LT(start.x, area.min.x + 20);
    EXPECT_GE(start.y, area.min.y);
    EXPECT_LT(start.y, area.min.y + 20);
    EXPECT_GT(start.w, 0) << "as wide as the pre-edit text";
    EXPECT_GT(start.h, 0);
    EXPECT_GT(ImGui::GetForegroundDrawList()->VtxBuffer.Size, 0) << "pre-edit drawn on the foreground layer";

    ui.type_text("ab");
    ASSERT_TRUE(ime.placed().has_value());
    EXPECT_GT(ime.placed()->x, start.x) << "follows the cursor along the line";
    EXPECT_EQ(ime.placed()->y, start.y);

    ui.press_key(ImGuiKey_Enter);
    EXPECT_GE(ime.placed()->y, start.y + start.h - 1) << "down to the next line";
    EXPECT_LT(ime.placed()->x, start.x + 2);

    // Committing clears the pre-edit: the rectangle stays at the cursor, zero wide.
    ime.handle_event(input("가"));
    ui.step();
    EXPECT_EQ(ime.placed()->w, 0);
    EXPECT_EQ(ImGui::GetForegroundDrawList()->VtxBuffer.Size, 0);
}

// An emoji picked in the input method arrives as committed text above
// U+FFFF: it must land in the active field as itself, not as U+FFFD.
TEST(ImeComposition, TypedCharactersAboveTheBmpReachTheActiveField) {
    UiHarness ui;
    ui::ImeComposition ime;
    std::string text = "a\xFF", other;
    ui.set_draw([&] {
        ImGui::Begin("w");
        ui::input_text_multiline("##area", text, kTheme, ImVec2(300, 120));
        ui::input_text("##other", other, kTheme, nullptr, 300.0f);
        ImGui::End();
        ime.draw_and_place();
    });
    ui.step(2);

    // No field active: the text is dropped at the end of the frame, as keys are.
    EXPECT_TRUE(ime.handle_event(input("😀")));
    ui.step();
    EXPECT_EQ(text, "a\xFF");

    ui.click("##area");
    ui.press_key(ImGuiKey_End, true);
    EXPECT_FALSE(ime.handle_event(input("b"))) << "plain text goes to the backend";
    ui.type_text("b");
    EXPECT_TRUE(ime.handle_event(input("x😀𠀀")));
    ui.step();
    ui.type_text("c");
    ui.click("##other");
    EXPECT_EQ(text, "a\xFF" "bx😀𠀀c");
}

}  // namespace
}  // namespace kalvo::test
