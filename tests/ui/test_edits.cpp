// Whole frames of the window's edits: a text field with the keyboard while
// the workspace is replaced from outside it (new work, load, drop, undo),
// undo and redo by keyboard, toasts after a dialog that took its time, and
// key-downs counted one by one.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <initializer_list>
#include <string>

#include <imgui_internal.h>

#include "app/file_drop.hpp"
#include "app/frame.hpp"
#include "app/persistence/session.hpp"
#include "desktop_fakes.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui_harness.hpp"

namespace kalvo {
namespace {

// A plain struct rather than a gtest fixture class: each test builds its own, so a test that loops
// over cases gets a fresh window, workspace and history per case.
struct EditFixture : test::DesktopFixture {
    test::UiHarness ui{ImVec2(1050.0f, 1600.0f)};
    double clock = 1000.0;  // seconds, advanced by the frames
    EditFixture() {
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        app.workspace.groups = {{"그룹 1", "alpha\nbeta"}, {"그룹 2", "x"}, {"그룹 3", "y"}};
        app.workspace.patterns = {{0, 1, 2}};
        // The groups above were written straight into the workspace, past the editor. Taking this
        // state as the starting point keeps the history empty, which ResultsAreNotPartOfTheHistory
        // relies on when its first Ctrl+Z finds nothing to undo.
        app.editor.start_from(app.workspace);
        app.now_seconds = [this] { return clock; };
        ui.set_draw([this] {
            // The clock moves by the frame's own time step before the app reads it, so now_seconds
            // and DeltaTime agree; 60 default steps make one second.
            clock += ui.io().DeltaTime;
            update_frame(app);
        });
        ui.step(2);
    }
    // One frame with these keys pressed. The window's keys are SDL
    // scancodes; ImGui's fields read their own key map, so an editing key
    // goes to both.
    void chord(std::initializer_list<int> keys, bool ctrl, bool shift = false) {
        // The keys are down for one frame and up for the next, with the modifiers held across
        // both. The frame with the keys up is what lets the same chord count as a new press when a
        // test repeats it.
        ui.hold_modifiers(ctrl, shift);
        for (int key : keys) ui.io().KeysDown[key] = true;
        ui.step();
        for (int key : keys) ui.io().KeysDown[key] = false;
        ui.step();
        ui.hold_modifiers(false, false);
    }
    void ctrl_z(bool shift = false) { chord({SDL_SCANCODE_Z, ui.io().KeyMap[ImGuiKey_Z]}, true, shift); }
    void ctrl_y() { chord({SDL_SCANCODE_Y, ui.io().KeyMap[ImGuiKey_Y]}, true); }
    void type_in(const char* field, const char* text) {
        ui.click(field);
        ui.type_text(text);
    }
    // ImGui's active ID is 0 when no widget is being edited or held. It does not tell which widget
    // is active.
    bool field_active() const { return ImGui::GetActiveID() != 0; }
};

// An active ImGui text field edits its own copy of the text and writes it back when it changes.
// Emptying the groups is therefore not enough: the field must also let go of the keyboard, or the
// next typed letter would bring the old text back.
TEST(EditsWithAFieldActive, NewWorkEmptiesEveryGroupWhateverFieldHadTheKeyboard) {
    EditFixture f;
    f.type_in("##keywords0", "!");
    ASSERT_EQ(f.app.workspace.groups[0].text, "alpha\nbeta!");
    f.chord({SDL_SCANCODE_N}, true);
    f.ui.type_text("Z");  // no field holds the old text to write back
    for (const GroupData& g : f.app.workspace.groups) EXPECT_EQ(g.text, "");
    EXPECT_FALSE(f.field_active());
}

TEST(EditsWithAFieldActive, NewWorkResetsAGroupNameBeingEdited) {
    EditFixture f;
    f.ui.click("##name0");
    // The click puts the caret wherever it lands in the name, so End is pressed first to make the
    // "!" an append.
    ImGui::GetIO().KeysDown[ImGui::GetIO().KeyMap[ImGuiKey_End]] = true;
    f.ui.step();
    ImGui::GetIO().KeysDown[ImGui::GetIO().KeyMap[ImGuiKey_End]] = false;
    f.ui.type_text("!");
    ASSERT_EQ(f.app.workspace.groups[0].name, "그룹 1!");
    f.chord({SDL_SCANCODE_N}, true);
    f.ui.step(2);
    EXPECT_EQ(f.app.workspace.groups[0].name, "그룹 1");
}

TEST(EditsWithAFieldActive, ALoadedWorkspaceIsShownAndKeptExactlyAsInTheFile) {
    EditFixture f;
    test::TempDir dir;
    SessionState state;
    // Two groups and a reversed pattern, against the fixture's three groups, so leftovers of the
    // old workspace would show in the counts or the texts.
    state.groups = {{"p그룹", "p\nq\nr"}, {"둘", "s"}};
    state.patterns = {{1, 0}};
    state.separator = "-";
    test::put_file(dir / "w.json", write_session_state(state));
    f.dialogs.choose(dir / "w.json");
    f.type_in("##keywords0", "!");
    f.chord({SDL_SCANCODE_O}, true);
    f.ui.type_text("Z");
    ASSERT_EQ(f.app.workspace.groups.size(), 2u);
    EXPECT_EQ(f.app.workspace.groups[0].text, "p\nq\nr");
    EXPECT_EQ(f.app.workspace.groups[0].name, "p그룹");
    EXPECT_EQ(f.app.workspace.groups[1].text, "s");
    EXPECT_EQ(f.toast(), "작업 세트를 불러왔습니다!");
}

TEST(EditsWithAFieldActive, ADropOnTheFieldBeingTypedInKeepsBothAndTheFieldReloads) {
    EditFixture f;
    test::TempDir dir;
    test::put_file(dir / "k.txt", "m\nn");
    f.type_in("##keywords0", "!");
    const ImVec2 area = f.ui.require("##keywords0").center();
    // The drop carries only a point in the window; the next frame has to find the keyword area
    // under it. The area's centre is read from the drawn frame, so layout changes do not break the
    // test.
    queue_file_drop(f.app, (dir / "k.txt").string(), area.x, area.y);
    f.ui.step();
    f.ui.type_text("Z");
    // The typed "!" is kept, the file's lines start on a new line after it, and the "Z" typed
    // after the drop leaves no trace because the field has given up the keyboard.
    EXPECT_EQ(f.app.workspace.groups[0].text, "alpha\nbeta!\nm\nn");
}

TEST(EditsWithAFieldActive, CtrlZUndoesTheFieldsTypingFirstThenTheWorkspace) {
    EditFixture f;
    f.ui.click("+ 그룹 추가");
    ASSERT_EQ(f.app.workspace.groups.size(), 4u);
    f.type_in("##keywords1", "abc");
    ASSERT_EQ(f.app.workspace.groups[1].text, "xabc");
    // How many undo steps the field records for "abc" is not assumed: Ctrl+Z is repeated until the
    // text is back to "x", and ten tries bound the loop if it never gets there.
    for (int i = 0; i < 10 && f.app.workspace.groups[1].text != "x"; ++i) {
        f.ctrl_z();
        EXPECT_TRUE(f.field_active()) << "the field undoes its own typing";
    }
    EXPECT_EQ(f.app.workspace.groups[1].text, "x");
    f.ctrl_z();  // the field has nothing left: the workspace's last step
    EXPECT_EQ(f.app.workspace.groups.size(), 3u);
    EXPECT_EQ(f.toast(), "되돌림: 그룹 추가");
    EXPECT_FALSE(f.field_active());
    f.ctrl_z(true);
    EXPECT_EQ(f.app.workspace.groups.size(), 4u);
    EXPECT_EQ(f.toast(), "다시 실행: 그룹 추가");
    EXPECT_EQ(f.app.workspace.groups[1].text, "x") << "the field's undone typing is not in the history";
}

TEST(EditsWithAFieldActive, CtrlShiftZInAFieldRedoesItsTyping) {
    EditFixture f;
    f.type_in("##keywords2", "Q");
    f.ctrl_z();
    ASSERT_EQ(f.app.workspace.groups[2].text, "y");
    // Both redo chords are tried in turn, Ctrl+Shift+Z here and Ctrl+Y below, each after an undo
    // that gives it something to redo.
    f.ctrl_z(true);
    EXPECT_EQ(f.app.workspace.groups[2].text, "yQ");
    f.ctrl_z();
    f.ctrl_y();
    EXPECT_EQ(f.app.workspace.groups[2].text, "yQ");
    EXPECT_TRUE(f.field_active());
}

TEST(UndoByKeyboard, ARemovedGroupOfTenThousandKeywordsComesBack) {
    EditFixture f;
    std::string big;
    for (int i = 0; i < 10000; ++i) big += "키워드" + std::to_string(i) + "\n";
    f.app.workspace.groups[1].text = big;
    f.app.editor.start_from(f.app.workspace);
    f.ui.step(2);
    // Index 1 picks the second "×" on screen, the one of group 2.
    f.ui.click("×", 1);
    ASSERT_EQ(f.app.workspace.groups.size(), 2u);
    f.ctrl_z();
    ASSERT_EQ(f.app.workspace.groups.size(), 3u);
    // Compared inside EXPECT_TRUE so that a failure does not print both long texts. The pattern
    // check below matters as well: removing a group also changes the patterns that refer to it,
    // and the undo has to restore both.
    EXPECT_TRUE(f.app.workspace.groups[1].text == big);
    EXPECT_EQ(f.app.workspace.patterns, (std::vector<Pattern>{{0, 1, 2}}));
    EXPECT_EQ(f.toast(), "되돌림: 그룹 2 삭제");
    f.ctrl_y();
    EXPECT_EQ(f.app.workspace.groups.size(), 2u);
    f.ctrl_z();
    ASSERT_EQ(f.app.workspace.groups.size(), 3u);
    f.chord({SDL_SCANCODE_N}, true);  // the group's area is too tall to reach the reset button
    // The removal was undone just before, so it no longer counts; the one step left to undo is the
    // new work itself.
    ASSERT_EQ(f.app.editor.history().undo_count(), 1u);
    EXPECT_EQ(f.app.workspace.groups[1].text, "");
    f.ctrl_z();
    EXPECT_TRUE(f.app.workspace.groups[1].text == big);
    EXPECT_EQ(f.toast(), "되돌림: 새 작업 (초기화)");
}

TEST(UndoByKeyboard, TheResetButtonIsOneStep) {
    EditFixture f;
    f.ui.click("↺ 초기화");
    ASSERT_EQ(f.app.workspace.groups[0].text, "");
    f.ctrl_z();
    EXPECT_EQ(f.app.workspace.groups[0].text, "alpha\nbeta");
    EXPECT_EQ(f.app.workspace.groups[2].text, "y");
}

TEST(UndoByKeyboard, ResultsAreNotPartOfTheHistory) {
    EditFixture f;
    f.app.run_requested = true;
    f.ui.step(3);
    ASSERT_FALSE(f.app.results.empty());
    const std::size_t shown = f.app.results.size();
    f.ctrl_z();
    EXPECT_EQ(f.app.results.size(), shown);
    EXPECT_EQ(f.toast(), "되돌릴 작업이 없습니다");
}

// The fake clock jumps 3 s while the dialog is open, and the following frame's time step spans 3 s
// too. The toast must outlive both and then disappear between 140 and 160 ordinary frames.
TEST(ToastAfterADialog, CountsOnlyTheTimeItCouldBeSeen) {
    for (const int key : {SDL_SCANCODE_S, SDL_SCANCODE_O}) {
        EditFixture f;
        test::TempDir dir;
        f.app.results.push_back("a x");
        // A failed dialog raises a toast for save and load alike without touching files or the
        // workspace.
        f.dialogs.answers.push_back({DialogOutcome::Kind::Failed, {}, "no room"});
        f.dialogs.while_open = [&] { f.clock += 3.0; };  // the user looks at the dialog for 3 s
        f.ui.hold_modifiers(true, key == SDL_SCANCODE_S);
        f.ui.io().KeysDown[key] = true;
        f.ui.step();
        f.ui.io().KeysDown[key] = false;
        f.ui.hold_modifiers(false, false);
        ASSERT_TRUE(f.app.status_message) << key;
        // The frame after the dialog: its time step spans the whole wait.
        f.ui.step(1, 3.0f + 1.0f / 60.0f);
        f.ui.step(140);  // 2.33 s seen
        EXPECT_TRUE(f.app.status_message) << key;
        f.ui.step(20);  // 2.67 s
        EXPECT_FALSE(f.app.status_message) << key;
    }
}

TEST(ShortcutKeyDowns, EachKeyDownOfARepeatCountsOnce) {
    for (int downs : {1, 2, 3}) {
        EditFixture f;
        const bool dedup = f.app.workspace.options.dedup_enabled;
        // One noted key-down flips the option once, so one or three leave it changed and two bring
        // it back. The key held during the chord must not add a flip of its own.
        for (int i = 0; i < downs; ++i) f.app.key_downs.note(SDL_SCANCODE_D);  // a press and its repeats
        f.chord({SDL_SCANCODE_D}, true);
        EXPECT_EQ(f.app.workspace.options.dedup_enabled, downs % 2 == 0 ? dedup : !dedup) << downs;
    }
}

}  // namespace
}  // namespace kalvo
