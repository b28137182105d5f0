// The keyboard shortcuts and the results action row in real ImGui frames:
// which chords act, in which order, several in one frame, repeats, reading
// under a focused field, the run request waiting for the cards, and the
// buttons reaching the same operations.
#include <gtest/gtest.h>

#include "app/file_drop.hpp"
#include "app/frame.hpp"
#include "app/shortcuts.hpp"
#include "desktop_fakes.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui_harness.hpp"

#include <imgui_internal.h>

namespace kalvo {
namespace {

// The harness indexes letters by their ASCII code and has no F5.
constexpr ShortcutKeys kKeys{300, 'S', 'O', 'N', 'D', ',', 'Z', 'Y'};

// Nothing but run_shortcuts runs in a frame here, with no cards to consume what it sets, so a flag
// such as run_requested can still be read after the press.
struct ShortcutFixture : test::DesktopFixture {
    test::UiHarness ui;
    ShortcutFixture() {
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        // The callback keeps the fixture's own address, so a fixture has to stay where it was
        // built for as long as frames are stepped.
        ui.set_draw([this] { run_shortcuts(app, kKeys); });
    }
    // The harness's press_key takes Ctrl and Shift but not Alt, so Alt is written to the io
    // directly around the call. It is cleared again afterwards, or later presses in the same test
    // would carry it too.
    void press(int key, bool ctrl, bool shift = false, bool alt = false) {
        ui.io().KeyAlt = alt;
        ui.press_key(key, ctrl, shift);
        ui.io().KeyAlt = false;
    }
    void give_results() { app.results.push_back("a x"); }
};

TEST(Shortcuts, RunChords) {
    struct Case {
        const char* what;
        int key;
        bool ctrl, shift;
        bool runs;
    };
    const Case cases[] = {
        {"Ctrl+Enter", ImGuiKey_Enter, true, false, true},
        {"Ctrl+keypad Enter", ImGuiKey_KeyPadEnter, true, false, true},
        {"Enter", ImGuiKey_Enter, false, false, false},
        {"F5", kKeys.f5, false, false, true},
        {"Ctrl+F5", kKeys.f5, true, false, true},
        {"Shift+F5", kKeys.f5, false, true, true},
    };
    // A fresh fixture for each row: run_requested stays set once a chord has raised it, so with a
    // shared app the plain Enter row would see the true left by the rows before it.
    for (const Case& c : cases) {
        ShortcutFixture f;
        f.press(c.key, c.ctrl, c.shift);
        EXPECT_EQ(f.app.run_requested, c.runs) << c.what;
    }
}

TEST(Shortcuts, ExtraModifiersDoNotMatter) {
    ShortcutFixture f;
    f.app.workspace.groups.push_back({"extra", "z"});
    f.press('N', true, true);  // Ctrl+Shift+N
    EXPECT_EQ(f.app.workspace.groups.size(), f.app.settings.default_group_count);
    // The test compares with the value before the press, so it checks that the chord toggles and
    // does not depend on the default.
    const bool dedup = f.app.workspace.options.dedup_enabled;
    f.press('D', true, false, true);  // Ctrl+Alt+D
    EXPECT_NE(f.app.workspace.options.dedup_enabled, dedup);
    f.press('O', true, true);  // Ctrl+Shift+O
    ASSERT_EQ(f.dialogs.requests.size(), 1u);
    EXPECT_EQ(f.dialogs.requests[0].kind, DialogKind::Open);
}

TEST(Shortcuts, LettersWithoutCtrlAreLeftToTheWidgets) {
    ShortcutFixture f;
    // Ctrl+S does nothing while there are no results, so one is supplied here; otherwise the empty
    // dialog list would say nothing about a bare S.
    f.give_results();
    const bool dedup = f.app.workspace.options.dedup_enabled;
    for (int key : {'S', 'O', 'N', 'D', ','}) f.press(key, false);
    EXPECT_EQ(f.app.workspace.options.dedup_enabled, dedup);
    EXPECT_FALSE(f.app.show_settings);
    EXPECT_TRUE(f.dialogs.requests.empty());
    EXPECT_EQ(f.app.results.size(), 1u);
}

TEST(Shortcuts, CtrlSNeedsResultsCtrlShiftSDoesNot) {
    ShortcutFixture f;
    f.press('S', true);
    EXPECT_TRUE(f.dialogs.requests.empty());
    // Without results Ctrl+S is silent: no dialog and no message either.
    EXPECT_FALSE(f.app.status_message);
    // Shift does matter for S, unlike for N and O: it picks the workspace save, which needs no
    // results. Both chords open a save dialog, so the titles tell them apart.
    f.press('S', true, true);
    ASSERT_EQ(f.dialogs.requests.size(), 1u);
    EXPECT_EQ(f.dialogs.requests[0].title, "작업 세트 저장");
    f.give_results();
    f.press('S', true);
    ASSERT_EQ(f.dialogs.requests.size(), 2u);
    EXPECT_EQ(f.dialogs.requests[1].title, "키워드 결과 저장");
}

TEST(Shortcuts, SeveralInOneFrame) {
    ShortcutFixture f;
    const bool dedup = f.app.workspace.options.dedup_enabled;
    f.ui.hold_modifiers(true, false);
    // The keys are set directly, because press_key would give each its own frames and the chords
    // would never meet in one.
    f.ui.io().KeysDown['D'] = true;
    f.ui.io().KeysDown[','] = true;
    f.ui.io().KeysDown[ImGuiKey_Enter] = true;
    f.ui.step();
    EXPECT_NE(f.app.workspace.options.dedup_enabled, dedup);
    EXPECT_TRUE(f.app.show_settings);
    EXPECT_TRUE(f.app.run_requested);
}

TEST(Shortcuts, HeldKeyRepeatsOncePerKeyDown) {
    // A held key repeats as the window's key-downs arrive (about 25 a
    // second), not by a clock of its own.
    ShortcutFixture f;
    const bool dedup = f.app.workspace.options.dedup_enabled;
    f.ui.hold_modifiers(true, false);
    f.ui.io().KeysDown['D'] = true;
    int flips = 0;
    bool last = dedup;
    for (int i = 0; i < 60; ++i) {  // one second held
        // Noted before the step, so run_shortcuts finds the key-down in the same frame. Frame 15
        // is also a multiple of 3 but falls inside the initial delay.
        if (i > 16 && i % 3 == 0) f.app.key_downs.note('D');  // an auto-repeat
        f.ui.step();
        // Comparing with the previous frame counts toggles, not just the final state. The 15
        // expected flips are the press at frame 0 plus (57 - 18) / 3 + 1 = 14 repeats.
        if (f.app.workspace.options.dedup_enabled != last) ++flips;
        last = f.app.workspace.options.dedup_enabled;
    }
    EXPECT_EQ(flips, 1 + 14);  // the press, then key-downs at frames 18, 21, .. 57
}

TEST(Shortcuts, HeldKeysAfterADialogDoNotReopenIt) {
    // The dialog took the key releases; the next frame's time step spans
    // the whole time it was open.
    ShortcutFixture f;
    f.give_results();
    f.ui.hold_modifiers(true, false);
    f.ui.io().KeysDown['S'] = true;
    f.ui.step();
    // S is still down and no key-down was noted, so even very long time steps must not count as
    // repeats; the single request comes from the first step.
    f.ui.step(3, 5.0f);
    EXPECT_EQ(f.dialogs.requests.size(), 1u);
}

TEST(Shortcuts, ReadWhileAFieldHasTheFocus) {
    test::DesktopFixture d;
    test::UiHarness ui;
    std::string typed = "abc";
    ui.set_draw([&] {
        run_shortcuts(d.app, kKeys);
        ImGui::Begin("w");
        // The buffer is exactly the text and its terminator, so the field can take focus but has
        // no room to grow.
        ImGui::InputText("##field", typed.data(), typed.size() + 1);
        ui::log_last_item("##field");
        ImGui::End();
    });
    ui.step(2);
    ui.click_at(ui.require("##field").center());
    // Proves the click really focused the field; without this the test could pass with no field
    // active.
    ASSERT_NE(ImGui::GetActiveID(), 0u);
    const bool dedup = d.app.workspace.options.dedup_enabled;
    ui.press_key('D', true);
    EXPECT_NE(d.app.workspace.options.dedup_enabled, dedup);
}

// The whole frame: shortcuts, then the cards with the run row.
struct FrameShortcutFixture : test::DesktopFixture {
    test::UiHarness ui{ImVec2(1050.0f, 1600.0f)};  // tall enough to show the action row unscrolled
    FrameShortcutFixture() {
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        ui.set_draw([this] { update_frame(app); });
        // A new window is hidden in its first frame, so a second one is drawn before a test looks
        // for widgets or clicks them.
        ui.step(2);
    }
};

TEST(Shortcuts, RunRequestWaitsForTheCards) {
    FrameShortcutFixture f;
    f.app.show_settings = true;
    f.ui.step();
    f.app.run_requested = true;  // what Ctrl+Enter sets
    // While the settings are shown the request is neither carried out nor dropped, however many
    // frames pass.
    f.ui.step(3);
    EXPECT_TRUE(f.app.results.empty());
    EXPECT_TRUE(f.app.run_requested);
    f.app.show_settings = false;
    f.ui.step();
    // Two lines in each of two groups, a and b with x and y, give 2 × 2 = 4 combinations.
    EXPECT_EQ(f.app.results.size(), 4u);
    EXPECT_FALSE(f.app.run_requested);
}

TEST(ResultsActionRow, ButtonsReachTheirOperations) {
    FrameShortcutFixture f;
    // Before any run, copying and saving results do nothing and report nothing, while the
    // workspace buttons below already work.
    f.ui.click("📋 클립보드 복사");
    f.ui.click("💾 파일 저장");
    EXPECT_EQ(f.clipboard.copies, 0);
    EXPECT_TRUE(f.dialogs.requests.empty());
    EXPECT_FALSE(f.app.status_message);

    f.ui.click("📂 작업 저장");
    f.ui.click("📂 작업 불러오기");
    ASSERT_EQ(f.dialogs.requests.size(), 2u);
    EXPECT_EQ(f.dialogs.requests[0].title, "작업 세트 저장");
    EXPECT_EQ(f.dialogs.requests[1].title, "작업 세트 불러오기");

    f.app.run_requested = true;
    // The request is carried out within this frame, so the results exist before the next click.
    f.ui.step();
    f.ui.click("📋 클립보드 복사");
    // The first group varies slowest, and lines are joined with CRLF with none after the last.
    EXPECT_EQ(f.clipboard.text, "a x\r\na y\r\nb x\r\nb y");
    EXPECT_EQ(f.app.status_message, "클립보드에 복사되었습니다!");
    f.ui.click("💾 파일 저장");
    ASSERT_EQ(f.dialogs.requests.size(), 3u);
    EXPECT_EQ(f.dialogs.requests[2].title, "키워드 결과 저장");
}

TEST(ResultsActionRow, CopyIsAnAccentButtonAtLeast140By32) {
    FrameShortcutFixture f;
    // No frame is stepped while these references are held, so all the positions come from the same
    // frame.
    const ui::LoggedWidget& copy = f.ui.require("📋 클립보드 복사");
    EXPECT_GE(copy.max.x - copy.min.x, 140.0f);
    EXPECT_GE(copy.max.y - copy.min.y, 32.0f);
    const ui::LoggedWidget& save = f.ui.require("💾 파일 저장");
    const ui::LoggedWidget& format = f.ui.require("내보내기 형식: 일반 목록 · TXT");
    const ui::LoggedWidget& save_ws = f.ui.require("📂 작업 저장");
    const ui::LoggedWidget& load_ws = f.ui.require("📂 작업 불러오기");
    const float spacing = 8.0f;  // the main view's item spacing
    // Neighbouring groups of buttons are 8 + 4 = 12 apart, while buttons within a group keep the
    // plain 8.
    EXPECT_NEAR(save.min.x - copy.max.x, spacing + 4.0f, 0.5f);
    // The export format picker sits right after the save button it belongs to.
    EXPECT_NEAR(format.min.x - save.max.x, spacing, 0.5f);
    EXPECT_NEAR(save_ws.min.x - format.max.x, spacing + 4.0f, 0.5f);
    EXPECT_NEAR(load_ws.min.x - save_ws.max.x, spacing, 0.5f);
    // Centred on one line.
    EXPECT_NEAR(copy.center().y, save.center().y, 0.5f);
}

TEST(FileDropOnWindow, TextOnAKeywordAreaGoesToThatGroup) {
    FrameShortcutFixture f;
    test::TempDir out;
    test::put_file(out / "k.txt", "p\nq");
    const ImVec2 area = f.ui.require("##keywords1").center();
    // This just queues the drop; the next frame handles it and picks the group from the position,
    // here the middle of the second keyword area.
    queue_file_drop(f.app, (out / "k.txt").string(), area.x, area.y);
    f.ui.step();
    // The file's text goes after what was there, with a newline put between since "x\ny" does not
    // end in one.
    EXPECT_EQ(f.app.workspace.groups[1].text, "x\ny\np\nq");
    EXPECT_EQ(f.app.workspace.groups[0].text, "a\nb");
    EXPECT_FALSE(f.app.status_message);
}

}  // namespace
}  // namespace kalvo
