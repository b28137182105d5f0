// The results card: header count and duration, filters that wait for the
// next run, the placeholder, and the read-only line view (selection, copy,
// typing that changes nothing, scrolling to the end of ten million lines).
#include <cstdio>
#include <string>
#include <vector>

#include "test_results_fixture.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::test {
namespace {

using Lines = std::vector<std::string>;

TEST_F(ResultsCardTest, BeforeAnyRunShowsZeroNoDurationAndThePlaceholder) {
    ui.require("결과 (0개)");
    // The fixture's constructor only draws frames and never starts a run, so the time is still
    // unset. duration_shown looks for a label that starts with a digit and ends in "ms".
    EXPECT_FALSE(duration_shown());
    ui.require(ui::text::kResultsPlaceholder);
    ui.require(ui::text::kResultsPlaceholderHint);
}

TEST_F(ResultsCardTest, RunYieldingNothingSaysWhyInsteadOfThePlaceholder) {
    struct Case {
        std::vector<GroupData> groups;
        std::string include;
        std::string_view title, hint;
    };
    const Case cases[] = {
        // Nothing to combine: every group of the pattern is empty.
        {{{"g1", "\n  \n"}, {"g2", ""}}, "", ui::text::kNoResultsGenerated, ui::text::kNoResultsGeneratedHint},
        // Combinations made, the include filter removed them all.
        {{{"g1", "a"}, {"g2", "x"}}, "zzz", ui::text::kNoResultsFiltered, ui::text::kNoResultsFilteredHint},
    };
    // Both cases share one app, so each pass sets the groups and the include filter anew before it
    // runs.
    for (const Case& c : cases) {
        app.workspace.groups = c.groups;
        app.workspace.options.include_filter = c.include;
        run_and_wait();
        EXPECT_TRUE(app.results.empty());
        ui.require("결과 (0개)");
        ui.require(c.title);
        ui.require(c.hint);
        EXPECT_EQ(ui.find(ui::text::kResultsPlaceholder), nullptr);
        // The time shown must follow elapsed_ms, whatever it is: a run with nothing to combine may
        // leave it at zero, and then no label is expected.
        EXPECT_EQ(duration_shown(), app.elapsed_ms > 0.0);
    }
    // A reset is "no run yet" again.
    ui.click(ui::text::kResetButton);
    ui.require(ui::text::kResultsPlaceholder);
    ui.require(ui::text::kResultsPlaceholderHint);
}

TEST_F(ResultsCardTest, DurationHasOneDecimalAndNoSpace) {
    struct Case { double ms; const char* shown; };
    // Only exactly 0.0 hides the label. A time of 0.04 still shows, rounded down to "0.0ms", while
    // 0.06 rounds up to "0.1ms". Unlike the count, 1234.56 gets no comma.
    const Case cases[] = {
        {12.5, "12.5ms"}, {0.04, "0.0ms"}, {0.06, "0.1ms"}, {1234.56, "1234.6ms"}, {0.0, nullptr},
    };
    for (const auto& c : cases) {
        app.elapsed_ms = c.ms;
        ui.step(1);
        if (c.shown != nullptr) {
            EXPECT_NE(ui.find(c.shown), nullptr) << c.ms;
        } else {
            // There is no text to look up for this case, so the check is that no duration label of
            // any value is drawn.
            EXPECT_FALSE(duration_shown()) << c.ms;
        }
    }
}

TEST_F(ResultsCardTest, CountIsWrittenWithCommas) {
    // The entries go straight into the list without a run, so only the header's formatting and the
    // drawing of a long list are under test.
    for (int i = 0; i < 1234567; ++i) app.results.push_back("k");
    ui.step(1);
    ui.require("결과 (1,234,567개)");
    EXPECT_EQ(ui.find(ui::text::kResultsPlaceholder), nullptr);
}

TEST_F(ResultsCardTest, FiltersTakeEffectOnlyAtTheNextRun) {
    run_and_wait();
    ui.click("##include_filter");
    ui.type_text("y");
    ui.click("##exclude_filter");
    ui.type_text("b");
    ui.step(1);
    ASSERT_EQ(app.workspace.options.include_filter, "y");
    ASSERT_EQ(app.workspace.options.exclude_filter, "b");
    // The options already hold the typed filters here, but the list is still that of the last run,
    // including "b x", which both filters would remove.
    EXPECT_EQ(app.results.size(), 4u);
    ui.require("결과 (4개)");
    ui.require("b x");

    run_and_wait();
    // Including "y" leaves "a y" and "b y", and excluding "b" then removes "b y", so one entry
    // remains.
    EXPECT_EQ(app.results.to_strings(), Lines{"a y"});
    ui.require("결과 (1개)");
}

TEST_F(ResultsCardTest, FilterFieldsSitRightOfTheHeadingInOrder) {
    run_and_wait();
    const char* order[] = {"결과 (4개)", "필터", "##include_filter", "제외", "##exclude_filter"};
    // Starts left of the window so that the first label passes as well; after that each label must
    // begin further right than the one before.
    float previous = -1.0f;
    for (const char* label : order) {
        const auto& w = ui.require(label);
        EXPECT_GT(w.min.x, previous) << label;
        previous = w.min.x;
    }
    // From the left edge of the first field to the right edge of the second lie two fields of 90
    // points, the label between them, a gap of 6 and one item spacing. The label is measured
    // because its width depends on the font.
    EXPECT_NEAR(ui.require("##exclude_filter").max.x - ui.require("##include_filter").min.x,
                2 * 90.0f + ui.require("제외").max.x - ui.require("제외").min.x + 6.0f +
                    ImGui::GetStyle().ItemSpacing.x,
                1.0f);
}

// --- the line view ---------------------------------------------------------

class ResultViewTest : public ResultsCardTest {
protected:
    // The base constructor has already drawn the window, so the run button can be clicked here.
    // Every test of this class starts with the four entries a x, a y, b x and b y.
    ResultViewTest() { run_and_wait(); }

    // Both entries must be in view, since their positions come from the widgets last drawn. The
    // target is looked up only after the button went down, so it is found where it stands during
    // the drag.
    void drag(const std::string& from, const std::string& to) {
        ui.move_mouse(ui.require(from).center());
        ui.mouse_button(0, true);
        ui.move_mouse(ui.require(to).center());
        ui.mouse_button(0, false);
    }
    void ctrl(int key) { ui.press_key(key, true); }
};

TEST_F(ResultViewTest, DraggedLinesAreCopiedJoinedWithLineFeeds) {
    struct Case { const char* from; const char* to; const char* copied; };
    const Case cases[] = {
        {"a y", "b y", "a y\nb x\nb y"},
        {"b x", "a x", "a x\na y\nb x"},  // upwards: still in list order
        {"a y", "a y", "a y"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a copy that does nothing cannot pass on the text of the
        // case before.
        clipboard.clear();
        drag(c.from, c.to);
        ctrl(ImGuiKey_C);
        EXPECT_EQ(clipboard, c.copied) << c.from << " -> " << c.to;
    }
}

TEST_F(ResultViewTest, ShiftClickExtendsFromTheFirstClick) {
    ui.click("a y");
    ui.hold_modifiers(false, true);
    ui.click("b y");
    // Shift is released before the copy, so that the list sees plain Ctrl+C and not Ctrl+Shift+C.
    ui.hold_modifiers(false, false);
    ctrl(ImGuiKey_C);
    EXPECT_EQ(clipboard, "a y\nb x\nb y");
}

TEST_F(ResultViewTest, CtrlASelectsEverythingOnlyWhileTheViewHasFocus) {
    // Focus is elsewhere: the keys belong to someone else.
    ui.click("##include_filter");
    ui.click("결과 (4개)");
    ctrl(ImGuiKey_A);
    ctrl(ImGuiKey_C);
    EXPECT_EQ(clipboard, "");

    // This click selects one line and gives the list the focus; Ctrl+A must then widen the
    // selection from that line to all four.
    ui.click("b x");
    ctrl(ImGuiKey_A);
    ctrl(ImGuiKey_C);
    EXPECT_EQ(clipboard, "a x\na y\nb x\nb y");
}

TEST_F(ResultViewTest, TypingIntoTheViewChangesNothing) {
    // A copy of the whole workspace, so that a key that leaked into a filter or a group would show
    // as a difference.
    const auto before = app.workspace;
    ui.click("a x");
    ui.type_text("zz");
    for (int key : {ImGuiKey_Backspace, ImGuiKey_Delete, ImGuiKey_Enter, ImGuiKey_Space}) ui.press_key(key);
    ctrl(ImGuiKey_X);
    ctrl(ImGuiKey_V);
    EXPECT_EQ(app.results.to_strings(), (Lines{"a x", "a y", "b x", "b y"}));
    EXPECT_EQ(app.workspace.options.include_filter, before.options.include_filter);
    EXPECT_EQ(app.workspace.options.exclude_filter, before.options.exclude_filter);
    EXPECT_EQ(app.workspace.groups[0].text, before.groups[0].text);
    ui.require("a x");
}

TEST_F(ResultViewTest, ANewRunDropsTheOldSelection) {
    drag("a x", "b y");
    // The next run yields only "c x" and "c y". If the selection of the four old lines survived,
    // Ctrl+C would put these two on the clipboard.
    app.workspace.groups[0].text = "c";
    run_and_wait();
    ui.click("결과 (2개)");  // focus away and back without selecting
    ui.press_key(ImGuiKey_C, true);
    EXPECT_EQ(clipboard, "");
}

TEST_F(ResultsCardTest, ANewRunShowsItsFirstEntryWhereverTheOldListWasScrolled) {
    auto numbered = [](const char* stem, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += stem + std::to_string(i) + "\n";
        return text;
    };
    app.workspace.groups[0].text = numbered("a", 300);
    app.workspace.groups[1].text = "x";
    run_and_wait();
    // The click gives the list the focus that the End key needs; finding a299 then proves that the
    // old list really was scrolled to its end.
    ui.click("a1 x");
    ui.press_key(ImGuiKey_End);
    ui.require("a299 x");

    // Fewer entries than the old list was scrolled past, and more.
    for (int count : {200, 400}) {
        app.workspace.groups[0].text = numbered("c", count);
        run_and_wait();
        ui.require("c0 x");
        // Finding c0 alone would not show that the list is at its top if all of it fitted the box,
        // so the last entry must be out of view too.
        EXPECT_EQ(ui.find("c" + std::to_string(count - 1) + " x"), nullptr) << count;
        ui.press_key(ImGuiKey_End);  // scrolled to the end again for the next case
    }
}

TEST_F(ResultsCardTest, TenMillionLinesScrollExactlyToTheLastEntry) {
    constexpr int kCount = 10'000'000;
    for (int i = 0; i < kCount; ++i) app.results.push_back(std::to_string(i));
    ui.step(1);
    ui.require("결과 (10,000,000개)");
    // Held by value because it is read again many frames later, whereas last and before_last are
    // references used up before the next frame is drawn.
    const auto bar = ui.require("##result_scrollbar");

    ui.click("3");
    ui.press_key(ImGuiKey_End);
    const auto& last = ui.require(std::to_string(kCount - 1));
    EXPECT_LE(last.max.y, bar.max.y + 0.5f);
    EXPECT_GT(last.min.y, bar.min.y);
    // Neighbouring rows sit exactly one line apart even this far down.
    const auto& before_last = ui.require(std::to_string(kCount - 2));
    // At two points a row or more, offsets down here pass 2^24 = 16,777,216, beyond which a float
    // cannot hold every whole number. Row positions computed from such offsets would drift apart
    // or overlap.
    EXPECT_FLOAT_EQ(last.min.y - before_last.min.y, last.max.y - last.min.y);

    // Ctrl+A still copies all of it, in order, joined with LF.
    ui.press_key(ImGuiKey_A, true);
    ui.press_key(ImGuiKey_C, true);
    ASSERT_FALSE(clipboard.empty());
    EXPECT_EQ(clipboard.compare(0, 6, "0\n1\n2\n"), 0);
    // The text of all entries plus one line feed between neighbours, with none at the end: four
    // entries would have three.
    EXPECT_EQ(clipboard.size(), app.results.byte_size() + kCount - 1);
    EXPECT_TRUE(clipboard.ends_with("\n9999998\n9999999"));

    ui.press_key(ImGuiKey_Home);
    ui.require("0");
    EXPECT_EQ(ui.find(std::to_string(kCount - 1)), nullptr);

    // The wheel moves three lines a notch.
    ui.move_mouse(ui.require("5").center());
    ui.io().MouseWheel = -1.0f;
    ui.step(1);
    ui.io().MouseWheel = 0.0f;
    ui.step(1);
    EXPECT_EQ(ui.find("2"), nullptr);
    EXPECT_FLOAT_EQ(ui.require("3").min.y, bar.min.y);

    // Dragging the scroll bar past its bottom reaches the end too.
    ui.move_mouse(ImVec2((bar.min.x + bar.max.x) * 0.5f, bar.min.y + 4.0f));
    // The press lands 4 points below the bar's top, where the grab is while the list is only three
    // lines down. The drag ends 200 points below the bar, so the position has to be held at the
    // last line.
    ui.mouse_button(0, true);
    ui.move_mouse(ImVec2((bar.min.x + bar.max.x) * 0.5f, bar.max.y + 200.0f));
    ui.mouse_button(0, false);
    ui.require(std::to_string(kCount - 1));
}

// --- entries with line feeds and long entries ---------------------------

TEST_F(ResultsCardTest, EntryWithLineFeedsTakesOneLinePerLine) {
    // A prefix holding a line feed: every entry is two lines.
    app.workspace.options.prefix = "[광고]\n";
    run_and_wait();
    // The log names an entry by its whole text, so the label looked up contains the line feed as
    // well.
    const auto& first = ui.require("[광고]\na x");
    const auto& second = ui.require("[광고]\na y");
    // Measured from the top of one entry to the top of the next, so it spans two lines of text
    // here.
    const float line = second.min.y - first.min.y;
    EXPECT_GT(line, 0.0f);
    EXPECT_FLOAT_EQ(first.max.y - first.min.y, line) << "the entry covers both of its lines";
    EXPECT_FLOAT_EQ(second.min.y, first.max.y) << "the next entry starts below its second line";

    // Mixed: one, three and one lines.
    app.results.clear();
    for (std::string_view e : {"one", "t1\nt2\nt3", "end"}) app.results.push_back(e);
    app.elapsed_ms = 2.0;
    ui.step(2);
    const auto& one = ui.require("one");
    const auto& three = ui.require("t1\nt2\nt3");
    const auto& end = ui.require("end");
    // The height grows with the number of lines: three for the middle entry against one for "one",
    // and "end" follows without a gap.
    EXPECT_FLOAT_EQ(three.max.y - three.min.y, 3.0f * (one.max.y - one.min.y));
    EXPECT_FLOAT_EQ(end.min.y, three.max.y);
}

TEST_F(ResultsCardTest, ScrollingToTheEndShowsTheLastMultiLineEntryWhole) {
    for (int i = 0; i < 5000; ++i) app.results.push_back("line1 " + std::to_string(i) + "\nline2\nline3");
    app.elapsed_ms = 1.0;
    ui.step();
    const auto bar = ui.require("##result_scrollbar");
    ui.click("line1 0\nline2\nline3");
    ui.press_key(ImGuiKey_End);
    const auto& last = ui.require("line1 4999\nline2\nline3");
    const auto& before = ui.require("line1 4998\nline2\nline3");
    EXPECT_LE(last.max.y, bar.max.y + 0.5f);
    // Equal heights show that the last entry is not cut off at the bottom of the box.
    EXPECT_FLOAT_EQ(last.max.y - last.min.y, before.max.y - before.min.y);
    EXPECT_FLOAT_EQ(last.min.y, before.max.y);
    // The wheel steps by lines, inside an entry too.
    ui.press_key(ImGuiKey_Home);
    ui.require("line1 0\nline2\nline3");
    ui.press_key(ImGuiKey_DownArrow);
    // One line down hides "line1 0", yet the entry is still logged under its whole text; only its
    // box shrinks to the part in view.
    const auto& cut = ui.require("line1 0\nline2\nline3");
    EXPECT_LT(cut.max.y - cut.min.y, last.max.y - last.min.y) << "two of its three lines in view";
}

TEST_F(ResultsCardTest, LongEntryCanBeReadWholeInAWrappedTooltip) {
    // 234 characters, a prompt variant.
    std::string long_entry;
    // One piece is 18 characters including its last space, and 13 times 18 gives the 234.
    for (int i = 0; i < 13; ++i) long_entry += "긴 프롬프트 변형 keyword ";
    app.results.push_back(long_entry);
    app.results.push_back("short");
    app.elapsed_ms = 1.0;
    ui.step();
    // A copy, since the box is compared with the tooltip after further frames have been drawn.
    const auto row = ui.require(long_entry);
    ui.move_mouse(ImVec2(row.min.x + 20.0f, row.center().y));
    ui.step();
    const auto& tip = ui.require("##result_tooltip");
    EXPECT_LE(tip.max.x, ui.io().DisplaySize.x) << "inside the window";
    EXPECT_LE(tip.max.x - tip.min.x, row.max.x - row.min.x + 1.0f) << "wrapped at the box's width";
    EXPECT_GT(tip.max.y - tip.min.y, row.max.y - row.min.y) << "wrapped onto several lines";
    // A short entry needs no tooltip.
    ui.move_mouse(ui.require("short").center());
    ui.step();
    EXPECT_EQ(ui.find("##result_tooltip"), nullptr);
}

}  // namespace
}  // namespace kalvo::test
