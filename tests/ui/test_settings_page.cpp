// The settings page in headless frames: when each control writes
// settings.json, the drag field's range, restoring the defaults, the tab
// kept across closing, and the usage guide's separators. settings.json goes
// to a private data folder (XDG_CONFIG_HOME).
#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <string>
#include <vector>

#include "app/perform_action.hpp"
#include "../core/test_settings_temp_dir.hpp"
#include "app/frame.hpp"
#include "app/persistence/settings.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "platform/data_folder.hpp"
#include "ui/main_view/main_view.hpp"
#include "ui/settings/maker_details.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

// Widgets are looked up by the text they are drawn with, so this has to match the label of the
// page's close button.
constexpr const char* kClose = "닫기";

// The order of the members matters: config reads the path of home in its initialiser, so home must
// be declared before it. Both stand before app and ui, so the private folder is in place before
// anything is drawn or saved.
struct SettingsPageTest : ::testing::Test {
    TempDir home;
    EnvVar config{"XDG_CONFIG_HOME", home.path().string()};
    CombinatorApp app;
    UiHarness ui;
    // Fields rather than constants, because the drawing callback reads them every frame: a test
    // changes the window's size by assigning them and drawing again.
    float window_width = 1050.0f;
    float window_height = 800.0f;

    void SetUp() override {
        for (std::size_t i = 0; i < 2; ++i) app.workspace.groups.push_back({default_group_name(i + 1), "a\nb"});
        app.workspace.patterns = {{0, 1}};
        // Set before the first frame, so that every test starts with the settings page already
        // open.
        app.show_settings = true;
        ui.set_draw([this] {
            ImGui::SetNextWindowPos({0, 0});
            ImGui::SetNextWindowSize({window_width, window_height});
            ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
            ui::draw_main_view(app, app.theme);
            ImGui::End();
            carry_out_requests(app);  // as the shell does after drawing
        });
        ui.step(2);
    }

    std::filesystem::path settings_file() const { return data_folder_path() / "settings.json"; }
    bool saved() const { return std::filesystem::exists(settings_file()); }
    std::string file() const { return file_bytes(settings_file()); }
    // What the file holds after a save of the current in-memory settings.
    std::string expected_file() const { return write_settings_text(app.settings); }

    // Uses the tab's enum value as the index of its label, so the enum and kSettingsTabs must keep
    // the same order. A failed ASSERT in here leaves only this helper; the test that called it
    // goes on.
    void open_tab(SettingsTab tab) {
        ui.click(ui::text::kSettingsTabs[static_cast<std::size_t>(tab)]);
        ui.step(2);  // the scroll area takes the new tab's height
        ASSERT_EQ(app.settings_tab, tab);
    }
    // Removing a file that does not exist is no error, so this also works before the first save.
    // Afterwards saved() tells whether a later step wrote the file.
    void forget_file() { std::filesystem::remove(settings_file()); }
};

}  // namespace

TEST_F(SettingsPageTest, ResultsCheckBoxesWaitForTheNextSave) {
    open_tab(SettingsTab::Results);
    forget_file();
    ui.click("항상 자동 정렬 적용");
    ui.click("항상 중복 제거 적용");
    EXPECT_TRUE(app.settings.auto_sort);
    EXPECT_FALSE(app.settings.auto_dedup);
    EXPECT_FALSE(saved()) << "check boxes change memory only";

    // A choice of line ending saves at once, and the save writes all settings, so the two check
    // boxes changed in memory reach the file with it.
    ui.click("LF (Unix)");
    EXPECT_EQ(app.settings.line_ending, LineEnding::LF);
    ASSERT_TRUE(saved());
    EXPECT_EQ(file(), expected_file()) << "the line-ending click writes the check boxes too";
    EXPECT_TRUE(read_settings_text(file())->auto_sort);
}

TEST_F(SettingsPageTest, RadioButtonsSaveAtOnceEvenWhenAlreadySelected) {
    struct Case {
        SettingsTab tab;
        const char* radio;
    };
    // The order decides the values checked at the end: the light theme is chosen after the system
    // one, and TXT after CSV.
    const Case cases[] = {
        {SettingsTab::Theme, "시스템 (자동)"}, {SettingsTab::Theme, "라이트"},
        {SettingsTab::Results, "CRLF (Windows)"}, {SettingsTab::Export, "CSV"},
        {SettingsTab::Export, "TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        open_tab(c.tab);
        // Done after the tab is open, so that a file found below can only come from the click on
        // the radio button.
        forget_file();
        app.theme_dirty = false;
        ui.click(c.radio);
        ASSERT_TRUE(saved());
        EXPECT_EQ(file(), expected_file());
        // Only the theme tab's buttons may ask for a new palette; line ending and export format
        // must leave the flag alone.
        EXPECT_EQ(app.theme_dirty, c.tab == SettingsTab::Theme);
    }
    EXPECT_EQ(app.settings.theme_mode, ThemeMode::Light);
    EXPECT_EQ(app.settings.default_export_format, ExportFormat::TXT);
}

TEST_F(SettingsPageTest, ThemeChoicesTakeEffectFromTheNextFrame) {
    // The whole frame is drawn here because it applies the new palette and clears theme_dirty.
    // With the fixture's own callback the flag stays set after a click, which other tests rely on.
    ui.set_draw([this] { update_frame(app); });
    ui.step(2);
    struct Case {
        const char* control;
        bool dark;
        Rgb accent;
    };
    // Each case builds on the one before: the light theme comes after swatch 5 and must keep that
    // choice, now with the colour at index 5 of the light table.
    const Case cases[] = {
        {"다크", true, kDarkAccents[0]},
        {"##swatch5", true, kDarkAccents[5]},
        {"라이트", false, kLightAccents[5]},
        {"##swatch3", false, kLightAccents[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const ImVec2 at = ui.require(c.control).center();
        ui.move_mouse(at);
        // Pressed and released by hand, so that the state right after the release can be checked
        // before another frame applies the theme.
        ui.mouse_button(0, true);
        ui.mouse_button(0, false);  // the click's frame: marked, not yet applied
        EXPECT_TRUE(app.theme_dirty);
        ui.step();
        EXPECT_FALSE(app.theme_dirty);
        EXPECT_EQ(app.theme.is_dark, c.dark);
        EXPECT_EQ(app.theme.accent, c.accent);
    }
}

TEST_F(SettingsPageTest, SwatchClickSetsTheAccentAndShowsItsName) {
    // Only hovers, as the name is shown in a tooltip; the click follows once the settings file is
    // out of the way.
    ui.move_mouse(ui.require("##swatch3").center());
    EXPECT_NE(ui.find("오렌지"), nullptr) << "tooltip";
    forget_file();
    ui.click("##swatch3");
    EXPECT_EQ(app.settings.accent_color, AccentColor::Orange);
    EXPECT_TRUE(app.theme_dirty);
    EXPECT_EQ(file(), expected_file());
    // The swatches sit 10 points apart in 30-point cells.
    EXPECT_FLOAT_EQ(ui.require("##swatch1").min.x - ui.require("##swatch0").max.x, 10.0f);
    EXPECT_FLOAT_EQ(ui.require("##swatch0").max.x - ui.require("##swatch0").min.x, 30.0f);
}

TEST_F(SettingsPageTest, TypedSeparatorIsSavedByTheClickOnClose) {
    open_tab(SettingsTab::General);
    ui.click("##default_separator");  // this release already saves the old value
    ASSERT_TRUE(saved());
    ui.type_text("|");
    ui.step();
    // The typed character is added after the separator already there, a single space, which gives
    // " |".
    EXPECT_EQ(app.settings.default_separator, " |");
    EXPECT_EQ(read_settings_text(file())->default_separator, " ") << "typing alone does not save";

    // One click both takes the focus from the text field and closes the page, and the typed value
    // must be saved although the field is gone afterwards.
    ui.click(kClose);
    EXPECT_FALSE(app.show_settings);
    EXPECT_EQ(read_settings_text(file())->default_separator, " |");
}

TEST_F(SettingsPageTest, ClosingByShortcutLeavesTheFileUntilTheNextSave) {
    open_tab(SettingsTab::General);
    ui.click("##default_separator");
    ui.type_text("-");
    ui.step();
    // Taken after typing: the file was last written by the click into the field, so it still holds
    // the old separator.
    const std::string before = file();
    // What Ctrl+, does in the shortcut step, before the page is drawn.
    app.show_settings = false;
    ui.step(3);
    // A click in the main view after the page is gone. The abandoned edit must neither be saved by
    // it nor end up in a group's text.
    ui.click_at({500, 700});
    EXPECT_EQ(file(), before);
    EXPECT_EQ(app.settings.default_separator, " -");
    EXPECT_EQ(app.workspace.groups[0].text, "a\nb");
}

TEST_F(SettingsPageTest, GroupCountDragStopsAtOneAndTen) {
    open_tab(SettingsTab::General);
    struct Case {
        float step_x;
        std::uint64_t expected;
    };
    // Each case drags from wherever the last one ended. Twelve moves of 150 points make 1800,
    // about 180 steps at ten points a step, so the value has to be held at the limits of 1 and 10.
    for (const Case& c : {Case{-150.0f, 1}, Case{150.0f, 10}, Case{-150.0f, 1}}) {
        SCOPED_TRACE(c.expected);
        ui.step(30);  // so the next press is no double click (text entry)
        ImVec2 at = ui.require("##default_group_count").center();
        ui.move_mouse(at);
        ui.mouse_button(0, true);
        for (int i = 0; i < 12; ++i) {
            at.x += c.step_x;
            ui.move_mouse(at);
        }
        ui.mouse_button(0, false);
        ui.step();
        EXPECT_EQ(app.settings.default_group_count, c.expected);
        EXPECT_EQ(read_settings_text(file())->default_group_count, c.expected) << "the release saves";
    }
}

TEST_F(SettingsPageTest, GroupCountMovesOneStepPerTenPoints) {
    open_tab(SettingsTab::General);
    ImVec2 at = ui.require("##default_group_count").center();
    ui.move_mouse(at);
    ui.mouse_button(0, true);
    // Past ImGui's drag threshold first, then 20 points more.
    for (float dx : {10.0f, 10.0f, 10.0f}) {
        at.x += dx;
        ui.move_mouse(at);
    }
    ui.mouse_button(0, false);
    // The 30 points less the drag threshold leave roughly two steps. The range allows one step
    // either way, as the exact loss at the threshold is not what is tested.
    EXPECT_GE(app.settings.default_group_count, 4u);
    EXPECT_LE(app.settings.default_group_count, 6u);
}

TEST_F(SettingsPageTest, RestoreDefaultsSavesThemesAndToastsButKeepsTheWorkspace) {
    // These settings are moved off their defaults first, so that one the restore forgets shows up
    // in the comparison with a fresh AppSettings. The workspace options are changed too, but must
    // survive.
    app.settings.theme_mode = ThemeMode::Light;
    app.settings.accent_color = AccentColor::Red;
    app.settings.default_separator = "|";
    app.settings.default_group_count = 7;
    app.settings.auto_save = false;
    app.settings.last_save_dir = "/tmp/out";
    app.settings.window_width = 1400.0f;
    app.settings.window_height = 900.0f;
    app.workspace.options.separator = "+";
    app.workspace.options.dedup_enabled = false;
    open_tab(SettingsTab::Export);

    ui.click("기본값 복원");
    EXPECT_EQ(app.settings, AppSettings{});
    EXPECT_EQ(file(), write_settings_text(AppSettings{}));
    // Spelled out as text, because the check above uses the same writer for both sides and would
    // not notice a change in how numbers are written.
    EXPECT_NE(file().find("\"window_width\": 1050.0"), std::string::npos);
    EXPECT_TRUE(app.theme_dirty);
    ASSERT_TRUE(app.status_message.has_value());
    EXPECT_EQ(*app.status_message, "설정이 기본값으로 복원되었습니다");
    EXPECT_FALSE(app.status_is_error);
    // The exact comparison works because the frames drawn by this fixture do not count the toast's
    // time down.
    EXPECT_DOUBLE_EQ(app.status_time_left, 2.5);
    ASSERT_EQ(app.workspace.groups.size(), 2u);
    EXPECT_EQ(app.workspace.groups[1].text, "a\nb");
    EXPECT_EQ(app.workspace.patterns, (std::vector<Pattern>{{0, 1}}));
    EXPECT_EQ(app.workspace.options.separator, "+");
    EXPECT_FALSE(app.workspace.options.dedup_enabled);
    EXPECT_TRUE(app.show_settings);
    EXPECT_EQ(app.settings_tab, SettingsTab::Export);
    EXPECT_EQ(ui.find("마지막 저장 위치"), nullptr) << "no folder after the restore";
}

TEST_F(SettingsPageTest, TabSurvivesClosingAndReopening) {
    open_tab(SettingsTab::Results);
    ui.click(kClose);
    ASSERT_FALSE(app.show_settings);
    // A check box of the Results tab stands for the page: absent while it is closed, and back
    // after reopening without choosing the tab again.
    EXPECT_EQ(ui.find("항상 중복 제거 적용"), nullptr);
    ui.click("설정");
    ASSERT_TRUE(app.show_settings);
    EXPECT_EQ(app.settings_tab, SettingsTab::Results);
    EXPECT_NE(ui.find("항상 중복 제거 적용"), nullptr);
}

TEST_F(SettingsPageTest, ExportTabShowsTheLastFolderOnlyWhenSet) {
    open_tab(SettingsTab::Export);
    EXPECT_EQ(ui.find("마지막 저장 위치"), nullptr);
    app.settings.last_save_dir = "/home/a/결과";
    ui.step();
    EXPECT_NE(ui.find("마지막 저장 위치"), nullptr);
    // The folder must be drawn below its heading, not beside it.
    EXPECT_GT(ui.require("/home/a/결과").min.y, ui.require("마지막 저장 위치").max.y);
}

TEST_F(SettingsPageTest, UsageGuideHasFourSeparatorsBetweenItsFiveSections) {
    open_tab(SettingsTab::Usage);
    ASSERT_EQ(ui.log().count("##usage_separator"), 4);
    const char* headers[] = {"1. 키워드 입력", "2. 조합 패턴 설정", "3. 옵션 설정", "4. 조합 실행",
                             "5. 작업 저장/불러오기"};
    // Separator i has to lie between the headings of sections i and i + 1; the second argument of
    // require picks the i-th widget with that label.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        float line = ui.require("##usage_separator", i).min.y;
        EXPECT_GT(line, ui.require(headers[i]).max.y);
        EXPECT_LT(line, ui.require(headers[i + 1]).min.y);
    }
    // The tips come after the fifth section without a separator of their own, which is why the
    // count stays at four.
    EXPECT_GT(ui.require("활용 팁").min.y, ui.require(headers[4]).max.y);
    EXPECT_NE(ui.find("• SEO: 키워드 변형을 한번에 생성하여 최적화"), nullptr);
}

TEST_F(SettingsPageTest, LongTipsWrapInsideANarrowCard) {
    open_tab(SettingsTab::Usage);
    const std::string tip = "• 네이버 광고: 지역+서비스+수식어로 틈새 키워드 발굴";
    // Measured while the window is still wide, as the height of one line to compare the wrapped
    // tip with.
    const float one_line = ui.require(tip).max.y - ui.require(tip).min.y;
    window_width = 200.0f;
    ui.step(3);
    const auto& wrapped = ui.require(tip);
    // The text must end before the card's inner margin of 20 points; the extra half point allows
    // for rounding.
    EXPECT_LE(wrapped.max.x, ui.require("##settings_card").max.x - 20.0f + 0.5f);
    EXPECT_GT(wrapped.max.y - wrapped.min.y, 1.5f * one_line);
}

TEST_F(SettingsPageTest, CardScrollsBeyondFiveHundredPoints) {
    open_tab(SettingsTab::Usage);
    const auto& card = ui.require("##settings_card");
    // The scroll area stops at 500 points, and a margin of 20 above and below makes the card 540
    // high.
    EXPECT_FLOAT_EQ(card.max.y - card.min.y, 500.0f + 2 * 20.0f) << "the guide is taller than the area";
    open_tab(SettingsTab::Theme);
    const auto& small = ui.require("##settings_card");
    EXPECT_LT(small.max.y - small.min.y, 500.0f);
    EXPECT_FLOAT_EQ(ui.require("테마 모드").min.y, small.min.y + 20.0f);
    EXPECT_GT(ui.require("기본값 복원").min.y, small.max.y);
}

TEST_F(SettingsPageTest, RestoreRowStaysInAShortWindow) {
    window_height = 600.0f;  // the window's minimum height
    open_tab(SettingsTab::Usage);
    ui.step(2);
    const auto& restore = ui.require("기본값 복원");
    EXPECT_LE(restore.max.y, 600.0f);
    // A full card of 540 points would push the restore button out of a window of 600, so the card
    // has to give up height instead.
    EXPECT_LT(ui.require("##settings_card").max.y - ui.require("##settings_card").min.y, 500.0f + 2 * 20.0f);
    // Being drawn inside the window is not enough: the toast proves that the button can be clicked
    // there.
    ui.click("기본값 복원");
    EXPECT_TRUE(app.status_message.has_value());
}

TEST_F(SettingsPageTest, ShortcutListFollowsTheActionTable) {
    open_tab(SettingsTab::Shortcuts);
    float previous_y = 0.0f;
    std::map<std::string_view, int> seen;  // rows sharing an action share its description
    for (const ActionShortcut& row : action_shortcuts()) {
        SCOPED_TRACE(row.key_label);
        const auto& chip = ui.require(row.key_label);
        // The count goes up after each use: the first row with a description looks for occurrence
        // 0, the next row sharing it for occurrence 1, in the order they are drawn.
        const auto& description = ui.require(row.description, seen[row.description]++);
        EXPECT_GT(chip.min.y, previous_y);
        EXPECT_NEAR(chip.center().y, description.center().y, 0.5f);
        EXPECT_GT(description.min.x, chip.max.x);
        // Keeps the bottom of the chip, so the next one must start below it and rows can neither
        // overlap nor change order.
        previous_y = chip.max.y;
    }
}

TEST_F(SettingsPageTest, AboutPageIsCentred) {
    open_tab(SettingsTab::About);
    const auto& card = ui.require("##settings_card");
    float centre = card.center().x;
    // The top bar shows the mark, title and version first.
    for (std::string_view item : {ui::text::kLogoMark, ui::text::kWindowTitle, ui::text::kVersion}) {
        SCOPED_TRACE(item);
        EXPECT_NEAR(ui.require(item, 1).center().x, centre, 1.0f);
    }
    EXPECT_NEAR(ui.require(ui::text::kTagline).center().x, centre, 1.0f);
    EXPECT_LT(ui.require(ui::text::kWindowTitle, 1).max.y, ui.require(ui::text::kVersion, 1).min.y);
}

TEST_F(SettingsPageTest, AboutPageLeavesEmptyMakerLinesOut) {
    open_tab(SettingsTab::About);
    std::vector<std::string> expected = {"◆", "Kalvo 키워드 조합기", "v3.6", "마케팅 키워드 조합 전문 도구"};
    // The heading and the name belong together: with no developer set, neither may be drawn. The
    // lines after it have no heading, so each is simply left out when empty.
    if (std::string_view developer = KALVO_MAKER_DEVELOPER; !developer.empty()) {
        expected.emplace_back("개발자");
        expected.emplace_back(developer);
    }
    for (std::string_view line : {KALVO_MAKER_WEB_ADDRESS, KALVO_MAKER_CONTACT, KALVO_MAKER_CREDIT, KALVO_MAKER_RIGHTS})
        if (!line.empty()) expected.emplace_back(line);

    std::vector<std::string> shown;
    bool in_card = false;
    for (const auto& item : ui.log().items) {
        if (item.label == "기본값 복원") break;
        if (in_card) shown.push_back(item.label);
        // Set after the push, so that the card's own label is not collected. What is gathered is
        // everything logged between the card and the restore button, in drawing order, so a stray
        // empty line would fail the comparison too.
        in_card = in_card || item.label == "##settings_card";
    }
    EXPECT_EQ(shown, expected);
}

}  // namespace kalvo::test
