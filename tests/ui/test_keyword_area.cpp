// The keyword area, the editor of a group's text, driven through whole
// frames of the main view: its height ceiling, editing that never alters
// the user's other bytes, selection and the clipboard, its own undo, the
// wheel, the input method's position, and a list of half a million lines
// edited where its counts can be checked.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame.hpp"
#include "core/combinator/engine.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "ui/ime.hpp"
#include "ui/main_view/group_card.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

using namespace std::string_literals;

std::string lines(int n, const char* stem = "k") {
    std::string text;
    for (int i = 0; i < n; ++i) text.append(i ? "\n" : "").append(stem).append(std::to_string(i));
    return text;
}

ImGuiWindow* main_scroll() {
    for (ImGuiWindow* w : GImGui->Windows)
        if (std::string_view(w->Name).find("##main_scroll") != std::string_view::npos) return w;
    return nullptr;
}

// The toolkit's key indices are moved past the SDL scancodes the shortcut
// step reads, so Ctrl+C here is not also some Ctrl+letter shortcut.
constexpr int kKeyBase = 256;

struct KeywordAreaTest : ::testing::Test {
    CombinatorApp app;
    UiHarness ui{{1050.0f, 800.0f}};
    void SetUp() override {
        ui.set_draw([this] { update_frame(app); });
        for (int k = 0; k < ImGuiKey_COUNT; ++k) ui.io().KeyMap[k] = kKeyBase + k;
    }
    void press(int key, bool ctrl = false, bool shift = false) { ui.press_key(kKeyBase + key, ctrl, shift); }
    void use(std::vector<std::string> texts) {
        app.workspace = Workspace{};
        for (std::size_t i = 0; i < texts.size(); ++i)
            app.workspace.groups.push_back({default_group_name(i + 1), texts[i]});
        app.workspace.patterns = {{0}};
        app.keyword_areas.reload();
        ui.step(2);
    }
    const std::string& text(std::size_t g = 0) const { return app.workspace.groups[g].text; }
    float height_of(const std::string& id) const {
        const auto& w = ui.require(id);
        return w.max.y - w.min.y;
    }
    // Clicks into group `g`'s area and puts the cursor at the very end.
    void focus_end(std::size_t g = 0) {
        ui.click("##keywords" + std::to_string(g));
        press(ImGuiKey_End, true);
    }
    void focus_start(std::size_t g = 0) {
        ui.click("##keywords" + std::to_string(g));
        press(ImGuiKey_Home, true);
    }
    // A click on the card's heading: the area lets go of the keyboard.
    void leave() { ui.click("키워드 입력"); }
};

// Small lists look as before (at least 8 rows, growing with their lines);
// from 16 lines on the area stops growing and scrolls inside, and the count
// beside it stays the whole list's.
TEST_F(KeywordAreaTest, GrowsWithItsLinesUpToSixteenRowsThenScrollsInside) {
    struct Case {
        int lines, rows;
    };
    for (const Case c : {Case{1, 8}, Case{8, 8}, Case{12, 12}, Case{16, 16}, Case{17, 16}, Case{2000, 16}}) {
        SCOPED_TRACE(c.lines);
        use({lines(c.lines), ""});
        const float row = ImGui::GetTextLineHeight();
        const float padding = 2.0f * ImGui::GetStyle().FramePadding.y;
        EXPECT_FLOAT_EQ(height_of("##keywords0"), c.rows * row + padding);
        EXPECT_FLOAT_EQ(height_of("##keywords1"), 8 * row + padding);
        EXPECT_NE(ui.find("(" + std::to_string(c.lines) + ")"), nullptr);
        EXPECT_NE(ui.find("2개 그룹 · 총 " + format_with_commas(static_cast<std::uint64_t>(c.lines)) + "개 키워드"),
                  nullptr);
    }
}

TEST_F(KeywordAreaTest, TheWheelScrollsAListInsideTheAreaUntilItsEndThenThePage) {
    use({lines(40), ""});
    ASSERT_NE(main_scroll(), nullptr);
    ui.move_mouse(ui.require("##keywords0").center());
    ui.io().MouseWheel = -1.0f;
    ui.step(2);
    EXPECT_EQ(app.keyword_areas.of(0).first_line, 3u);
    EXPECT_EQ(main_scroll()->Scroll.y, 0.0f) << "the page stays while the list can move";
    for (int i = 0; i < 12; ++i) {
        ui.io().MouseWheel = -1.0f;
        ui.step(2);
    }
    EXPECT_EQ(app.keyword_areas.of(0).first_line, 24u) << "40 lines, 16 shown";
    EXPECT_GT(main_scroll()->Scroll.y, 0.0f) << "at the list's end the wheel scrolls the page";
}

// Texts a 16-bit text field would damage, each with something after the
// troublesome part so a shifted or dropped byte shows.
const std::string kFragileTexts[] = {
    "a😀b𠀀\uE000",
    "x\xFFy\xC0\xAFz\xED\xA0\x80w",
    "p\0q"s,
    "cut\xF0\x9F\x98",
    "키워드😀\n둘째",
    "a\tb\t",
    "\uF8FE\uF000",  // the user's own characters at the font's glyph codes
};

TEST_F(KeywordAreaTest, FocusingTypingAndLeavingChangeOnlyWhatWasTyped) {
    for (const std::string& original : kFragileTexts) {
        SCOPED_TRACE(original);
        use({original, "other"});
        ui.click("##keywords0");
        ui.step(3);
        leave();
        EXPECT_EQ(text(), original);
        focus_end();
        ui.type_text("x가");
        leave();
        EXPECT_EQ(text(), original + "x가");
        EXPECT_EQ(text(1), "other");
    }
}

TEST_F(KeywordAreaTest, KeysMoveDeleteAndBreakLinesByWholeCharacters) {
    struct Case {
        std::string before;
        std::vector<int> keys;  // after Ctrl+End
        std::string typed;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"a😀", {ImGuiKey_Backspace}, "", "a"},
        {"가나다", {ImGuiKey_LeftArrow, ImGuiKey_Backspace}, "", "가다"},
        {"ab\ncd", {ImGuiKey_Home, ImGuiKey_Backspace}, "", "abcd"},
        {"ab\ncd", {ImGuiKey_UpArrow}, "X", "abX\ncd"},
        {"abc\nd", {ImGuiKey_UpArrow, ImGuiKey_Delete}, "", "ac\nd"},  // Up keeps the column: after "a"
        {"a\xFF" "b", {ImGuiKey_LeftArrow, ImGuiKey_Backspace}, "", "ab"},
        {"one", {ImGuiKey_Enter}, "two", "one\ntwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        use({c.before});
        focus_end();
        for (int key : c.keys) press(key);
        if (!c.typed.empty()) ui.type_text(c.typed);
        leave();
        EXPECT_EQ(text(), c.after);
    }
}

TEST_F(KeywordAreaTest, ClipboardCarriesEveryByteTabsIncluded) {
    use({"a😀\tb\xFF\n둘째", "x"});
    focus_end();
    press(ImGuiKey_A, true);
    press(ImGuiKey_C, true);
#ifdef _WIN32
    // The Windows clipboard holds UTF-16, which has no malformed bytes:
    // the system puts the replacement character in their place.
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), "a😀\tb\uFFFD\n둘째");
#else
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), "a😀\tb\xFF\n둘째");
#endif

    ImGui::SetClipboardText("𠀀\tz\r\nq");  // copied elsewhere, with Windows line ends
    focus_end(1);
    press(ImGuiKey_V, true);
    leave();
    EXPECT_EQ(text(1), "x𠀀\tz\nq");
    EXPECT_EQ(text(), "a😀\tb\xFF\n둘째");

    // Cut of a selection made with Shift and the arrows.
    focus_end(1);
    press(ImGuiKey_LeftArrow, false, true);
    press(ImGuiKey_LeftArrow, false, true);
    press(ImGuiKey_X, true);
    leave();
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), "\nq");
    EXPECT_EQ(text(1), "x𠀀\tz");
}

TEST_F(KeywordAreaTest, MouseSelectsByClickDragAndDoubleClick) {
    use({"alpha beta\ngamma"});
    const auto& area = ui.require("##keywords0");
    const float row = ImGui::GetTextLineHeight();
    const ImVec2 first_line{area.min.x + ImGui::GetStyle().FramePadding.x + 2.0f,
                            area.min.y + ImGui::GetStyle().FramePadding.y + row * 0.5f};
    ui.double_click_at({first_line.x + 2.0f, first_line.y});
    press(ImGuiKey_C, true);
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), "alpha");

    // Press at the start of the first line, drag to the second line's end.
    ui.move_mouse({first_line.x - 2.0f, first_line.y});
    ui.mouse_button(0, true);
    ui.move_mouse({area.max.x - 10.0f, first_line.y + row});
    ui.mouse_button(0, false);
    press(ImGuiKey_C, true);
    EXPECT_EQ(std::string(ImGui::GetClipboardText()), "alpha beta\ngamma");
    ui.type_text("z");
    EXPECT_EQ(text(), "z");
}

TEST_F(KeywordAreaTest, UndoAndRedoStepThroughTheAreasOwnEdits) {
    use({"a"});
    focus_end();
    ui.type_text("b");
    ui.type_text("c");  // typing goes on: one step with "b"
    press(ImGuiKey_Enter);
    press(ImGuiKey_Backspace);
    press(ImGuiKey_Backspace);
    EXPECT_EQ(text(), "ab");
    press(ImGuiKey_Z, true);
    EXPECT_EQ(text(), "abc");
    press(ImGuiKey_Z, true);
    press(ImGuiKey_Z, true);
    EXPECT_EQ(text(), "abc");  // the new line's own step went; typing next
    press(ImGuiKey_Z, true);
    EXPECT_EQ(text(), "a");
    press(ImGuiKey_Y, true);
    EXPECT_EQ(text(), "abc");
    press(ImGuiKey_Z, true, true);  // Ctrl+Shift+Z redoes too
    EXPECT_EQ(text(), "abc\n");
    EXPECT_NE(ui.find("(1)"), nullptr);
}

TEST_F(KeywordAreaTest, EscapeLeavesTheAreaAndKeepsTheText) {
    use({"a"});
    focus_end();
    ui.type_text("b");
    press(ImGuiKey_Escape);
    ui.step();
    EXPECT_EQ(ImGui::GetActiveID(), 0u);
    ui.type_text("c");
    EXPECT_EQ(text(), "ab");
}

TEST_F(KeywordAreaTest, TabMovesToTheNextFieldWithoutATab) {
    use({"a", "b"});
    focus_end();
    press(ImGuiKey_Tab);
    ui.step(2);
    ui.type_text("z");
    EXPECT_EQ(text(), "a");
}

TEST_F(KeywordAreaTest, ATextReplacedFromOutsideIsShownAndEditedAsItIsNow) {
    use({lines(100)});
    focus_end();
    app.workspace.groups[0].text = "new";  // a load or an undo while the area has the cursor
    ui.step();
    press(ImGuiKey_End, true);
    ui.type_text("!");
    EXPECT_EQ(text(), "new!");
    EXPECT_NE(ui.find("(1)"), nullptr);
    press(ImGuiKey_Z, true);
    press(ImGuiKey_Z, true);
    EXPECT_EQ(text(), "new") << "the old text's history is gone";
}

TEST_F(KeywordAreaTest, TheInputMethodComposesAtTheCursorAndEmojiArriveWhole) {
    ui::ImeComposition ime;
    ui.set_draw([&] {
        update_frame(app);
        ime.draw_and_place();
    });
    use({"ab\ncd"});
    focus_end();
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strncpy(editing.edit.text, "가", sizeof editing.edit.text - 1);
    ime.handle_event(editing);
    ui.step();
    const auto& area = ui.require("##keywords0");
    ASSERT_TRUE(ime.placed().has_value());
    EXPECT_GT(ime.placed()->x, area.min.x + 10) << "after \"cd\"";
    EXPECT_GT(ime.placed()->y, area.min.y + ImGui::GetTextLineHeight() * 0.5f) << "on the second line";
    EXPECT_GT(ime.placed()->w, 0);

    SDL_Event committed{};
    committed.type = SDL_TEXTINPUT;
    std::strncpy(committed.text.text, "😀", sizeof committed.text.text - 1);
    EXPECT_TRUE(ime.handle_event(committed));
    ui.step();
    EXPECT_EQ(text(), "ab\ncd😀");
}

// Half a million lines: edits anywhere keep the counts exact and the cursor
// where the user put it.
TEST_F(KeywordAreaTest, AHalfMillionLineListIsEditedWithExactCounts) {
    std::string big = lines(500'000, "키워드");
    use({big});
    EXPECT_NE(ui.find("(500000)"), nullptr);
    focus_start();
    ui.type_text("새");
    press(ImGuiKey_Enter);
    press(ImGuiKey_End, true);
    press(ImGuiKey_Backspace);
    ImGui::SetClipboardText("붙임\n");
    press(ImGuiKey_V, true);
    EXPECT_EQ(text().substr(0, 4), "새\n");
    EXPECT_EQ(text().size(), big.size() + 4 - 1 + std::strlen("붙임\n"));
    EXPECT_NE(ui.find("(500001)"), nullptr) << "one line more, last keyword cut by a character and a line pasted";
    EXPECT_EQ(count_keywords(text()), 500'001u);
}

}  // namespace
}  // namespace kalvo::test
