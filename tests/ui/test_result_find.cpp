// Find in results in whole frames: Ctrl+F opens the row with the keyboard
// in its field, the position among the matches, Enter and Shift+Enter
// moving with wrap-around and scrolling the match into view, Escape
// closing, and a new run searched again.
#include <string>

#include "app/shortcuts.hpp"
#include "test_results_fixture.hpp"
#include "ui/main_view/find_bar.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::test {
namespace {

constexpr ShortcutKeys kKeys{300, 'S', 'O', 'N', 'D', ',', 'Z', 'Y', 'F'};

class FindTest : public ResultsCardTest {
protected:
    FindTest() {
        ui.set_draw([this] {
            run_shortcuts(app, kKeys);
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ui.io().DisplaySize);
            ImGui::Begin("results", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ui::draw_run_row(app, app.theme, budget);
            ui::draw_results_header(app, app.theme);
            ui::draw_results_box(app, app.theme);
            ImGui::End();
            carry_out_requests(app);
        });
        ui.step(2);
    }
    void open_and_type(std::string_view query) {
        ui.press_key('F', true);
        ui.type_text(query);
        ui.step(2);
    }
    bool shown(std::string_view label) const { return ui.find(label) != nullptr; }
};

TEST_F(FindTest, CountsMatchesAndWrapsAroundBothWays) {
    run_and_wait();  // a x, a y, b x, b y
    EXPECT_EQ(ui.find("##find_field"), nullptr) << "closed until asked for";
    open_and_type("x");
    EXPECT_TRUE(app.find.open);
    ui.require("##find_field");
    EXPECT_EQ(app.find.query, "x") << "Ctrl+F gave the field the keyboard";
    ui.require("1 / 2");
    struct Step {
        bool shift;
        const char* position;
        std::uint64_t current;
    };
    const Step steps[] = {{false, "2 / 2", 2}, {false, "1 / 2", 0}, {true, "2 / 2", 2}, {true, "1 / 2", 0}};
    for (const Step& s : steps) {
        ui.press_key(ImGuiKey_Enter, false, s.shift);
        ui.step();
        EXPECT_TRUE(shown(s.position)) << s.position;
        EXPECT_EQ(app.find.current, s.current);
    }
    // Typing on after Enter still goes to the field.
    ui.type_text("z");
    ui.step();
    EXPECT_EQ(app.find.query, "xz");
    ui.require(ui::text::kFindNone);
}

TEST_F(FindTest, EscapeClosesTheRowAndDropsTheMarks) {
    run_and_wait();
    open_and_type("a");
    ui.require("1 / 2");
    ui.press_key(ImGuiKey_Escape);
    ui.step();
    EXPECT_FALSE(app.find.open);
    EXPECT_EQ(ui.find("##find_field"), nullptr);
    EXPECT_EQ(ui.find("1 / 2"), nullptr);
    EXPECT_TRUE(app.find.query.empty());
    EXPECT_EQ(app.results.size(), 4u) << "the results stay";
    ui.require("a x");
}

TEST_F(FindTest, MovingToAMatchScrollsItIntoView) {
    for (int i = 0; i < 20'000; ++i) app.results.push_back("k" + std::to_string(i));
    app.elapsed_ms = 1.0;
    ui.step();
    EXPECT_FALSE(shown("k19876"));
    open_and_type("k1987");  // k1987, k19870 .. k19879
    ui.require("1 / 11");
    EXPECT_TRUE(shown("k1987"));
    ui.press_key(ImGuiKey_Enter, false, true);  // back, around to the last
    ui.step();
    ui.require("11 / 11");
    EXPECT_TRUE(shown("k19879"));
    EXPECT_FALSE(shown("k1987"));
}

TEST_F(FindTest, ANewRunIsSearchedAgain) {
    run_and_wait();
    open_and_type("y");
    ui.require("1 / 2");
    app.workspace.groups[1].text = "y\nyy\nz";
    run_and_wait();  // a y, a yy, a z, b y, b yy, b z
    ui.require("결과 (6개)");
    ui.require("1 / 4");
}

TEST_F(FindTest, CtrlFDoesNothingWhileTheSettingsPageIsShown) {
    app.show_settings = true;
    ui.press_key('F', true);
    EXPECT_FALSE(app.find.open);
}

}  // namespace
}  // namespace kalvo::test
