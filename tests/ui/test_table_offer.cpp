// Spreadsheet tables in the window: a pasted block of columns offered in
// the bar under the group card, split into groups or pasted as it is; a
// file's preview with its sheets; the import button and dropped tables.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/edit_commands.hpp"
#include "app/perform_action.hpp"
#include "app/table_import.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "ui/main_view/main_view.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

// Logged only while an offer is on screen, so tests also use its absence as a sign that the bar
// has gone.
constexpr const char* kSplit = "나눠 넣기";
constexpr const char* kPlain = "그대로 붙여넣기";

struct TableOfferTest : ::testing::Test {
    CombinatorApp app;
    UiHarness ui;
    void SetUp() override {
        for (std::size_t i = 0; i < 3; ++i) app.workspace.groups.push_back({default_group_name(i + 1), ""});
        app.workspace.groups[0].text = "old";
        app.workspace.patterns = {{0, 1, 2}};
        app.editor.start_from(app.workspace);
        ui.set_draw([this] {
            ImGui::SetNextWindowPos({0, 0});
            ImGui::SetNextWindowSize({1050, 800});
            ImGui::Begin("main", nullptr, ImGuiWindowFlags_NoDecoration);
            ui::draw_main_view(app, app.theme);
            ImGui::End();
            carry_out_requests(app);  // as the shell does after drawing
        });
        ui.step(2);
    }
    void paste_into(const char* area, const std::string& clipboard) {
        ImGui::SetClipboardText(clipboard.c_str());
        ui.click(area);
        ui.press_key(ImGuiKey_End, true);
        ui.press_key(ImGuiKey_V, true);
        ui.step();
    }
    // "나눠 넣기", then the split's worker waited for.
    void split() {
        ui.click(kSplit);
        ASSERT_TRUE(collect_table_split(app, std::chrono::seconds(60)));
        ui.step();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const GroupData& g : app.workspace.groups) out.push_back(g.text);
        return out;
    }
};

// rows includes the heading line: 3 gives the headings plus r1, s1, m1 and r2, s2, m2. Cells are
// separated by tabs and every line ends with a newline.
std::string three_columns(std::size_t rows) {
    std::string text = "지역\t서비스\t수식어\n";
    for (std::size_t r = 1; r < rows; ++r) {
        const std::string n = std::to_string(r);
        for (const char* column : {"r", "\ts", "\tm"}) text.append(column).append(n);
        text += '\n';
    }
    return text;
}

}  // namespace

TEST_F(TableOfferTest, BlockOfColumnsWaitsInTheBarUnderTheGroupCard) {
    paste_into("##keywords0", three_columns(2000));
    // The caret stood right behind the old text, so the first heading is joined to it without a
    // line break until the offer is answered.
    EXPECT_EQ(app.workspace.groups[0].text, "old" + three_columns(2000));  // pasted as always, for now
    const auto& question = ui.require("표 형식 (3열 × 2,000행)을 그룹 1–3에 나눠 넣을까요?");
    EXPECT_GT(question.min.y, ui.require("##groups_card").max.y);
    EXPECT_LT(question.max.y, ui.require("##patterns_card").min.y);
    ui.require(kPlain);
    ui.require("첫 행은 그룹 이름");
}

TEST_F(TableOfferTest, SplitPutsEachColumnInItsGroupInOneStep) {
    paste_into("##keywords0", three_columns(3));
    ui.click("첫 행은 그룹 이름");
    split();
    EXPECT_EQ(texts(), (std::vector<std::string>{"old\nr1\nr2", "s1\ns2", "m1\nm2"}));
    EXPECT_EQ(app.workspace.groups[0].name, "지역");
    EXPECT_EQ(app.workspace.groups[2].name, "수식어");
    EXPECT_FALSE(app.table_offer.has_value());
    EXPECT_EQ(ui.find(kSplit), nullptr);
    // Ctrl+Z takes the whole split back, to the text before the paste;
    // Ctrl+Shift+Z brings it again.
    undo_edit(app);
    ui.step();
    EXPECT_EQ(texts(), (std::vector<std::string>{"old", "", ""}));
    EXPECT_EQ(app.workspace.groups[0].name, "그룹 1");
    EXPECT_EQ(app.status_message, std::optional<std::string>("되돌림: 표 나눠 넣기"));
    redo_edit(app);
    ui.step();
    EXPECT_EQ(texts(), (std::vector<std::string>{"old\nr1\nr2", "s1\ns2", "m1\nm2"}));
    EXPECT_EQ(app.workspace.groups[2].name, "수식어");
}

TEST_F(TableOfferTest, BarShowsTheSplitsProgressWhileItsWorkerRuns) {
    paste_into("##keywords0", three_columns(3));
    ui.click(kSplit);
    // Not collected yet (the shell collects between frames): the bar shows
    // the job in place of the offer, its worker's count in full once done.
    ASSERT_TRUE(app.table_split.has_value());
    app.table_split->result.wait();
    ui.step();
    ui.require("그룹 1–3에 나눠 넣는 중… 100%");
    EXPECT_EQ(ui.find(kSplit), nullptr);
    EXPECT_EQ(texts()[1], "");
    ASSERT_TRUE(collect_table_split(app));
    ui.step();
    EXPECT_EQ(texts()[1], "서비스\ns1\ns2");
}

TEST_F(TableOfferTest, SplitFromTheSecondGroupAddsAGroupAndCanReplace) {
    paste_into("##keywords1", "a\tb\tc\n");
    ui.require("표 형식 (3열 × 1행)을 그룹 2–4에 나눠 넣을까요?");
    ui.click("내용 바꾸기");
    split();
    EXPECT_EQ(texts(), (std::vector<std::string>{"old", "a", "b", "c"}));
    EXPECT_EQ(app.workspace.patterns, (std::vector<Pattern>{{0, 1, 2, 3}}));
}

TEST_F(TableOfferTest, PastePlainlyKeepsWhatThePasteAlwaysGave) {
    paste_into("##keywords0", "x\ty\n");
    ui.click(kPlain);
    // The tab and the final newline stay, and the other groups remain empty.
    EXPECT_EQ(texts(), (std::vector<std::string>{"oldx\ty\n", "", ""}));
    EXPECT_FALSE(app.table_offer.has_value());
}

// The paste undone before "그대로 붙여넣기" comes back as an undoable step.
TEST_F(TableOfferTest, PastePlainlyAfterAnUndoIsItselfUndone) {
    paste_into("##keywords0", "x\ty\n");
    undo_edit(app);
    ui.step();
    ASSERT_EQ(texts()[0], "old");
    ui.click(kPlain);
    EXPECT_EQ(texts()[0], "oldx\ty\n");
    undo_edit(app);
    ui.step();
    EXPECT_EQ(texts()[0], "old");
}

// A split started for the old groups must not fill the groups of new work
// (Ctrl+N while its worker runs), and an offer made for them ends.
TEST_F(TableOfferTest, NewWorkDropsTheSplitAndTheOfferOfTheOldGroups) {
    paste_into("##keywords0", three_columns(3));
    ui.click(kSplit);
    ASSERT_TRUE(app.table_split.has_value());
    new_work(app);
    ui.step();
    ASSERT_TRUE(collect_table_split(app, std::chrono::seconds(60)));
    ui.step();
    EXPECT_EQ(texts(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(app.workspace.groups[0].name, "그룹 1");

    paste_into("##keywords1", "a\tb\n");
    ASSERT_TRUE(app.table_offer.has_value());
    new_work(app);
    ui.step();
    EXPECT_FALSE(app.table_offer.has_value());
    EXPECT_EQ(ui.find(kSplit), nullptr);
    // The reset itself stays one undo step; the split never became one.
    undo_edit(app);
    EXPECT_EQ(app.status_message, std::optional<std::string>("되돌림: 새 작업 (초기화)"));
}

TEST_F(TableOfferTest, SingleColumnPastesAsBefore) {
    paste_into("##keywords2", "a\nb\n");
    EXPECT_EQ(texts(), (std::vector<std::string>{"old", "", "a\nb\n"}));
    EXPECT_FALSE(app.table_offer.has_value());
}

namespace {

// A private file for one test, removed afterwards.
struct TempFile {
    std::filesystem::path path;
    // Written in binary mode so that the byte order mark and CRLF reach the disk unchanged. The
    // stream is a temporary, so the file is closed before the constructor returns and an import
    // can read it. The given name comes last and keeps its extension.
    TempFile(const std::string& name, const std::string& bytes)
        : path(std::filesystem::temp_directory_path() / ("kalvo-offer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name)) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Uses the overload with an error code, because an exception must not leave a destructor.
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

}  // namespace

TEST_F(TableOfferTest, DroppedCsvIsReadOnAWorkerAndOfferedFromItsGroup) {
    TempFile csv("k.csv", "\xEF\xBB\xBF지역,서비스\r\n강남,\"맛집, 카페\"\r\n역삼,\r\n");
    import_table_from(app, csv.path, 1);
    ASSERT_TRUE(collect_table_import(app, std::chrono::seconds(60)));
    ui.step();
    ui.require(csv.path.filename().string() + ": 표 형식 (2열 × 3행)을 그룹 2–3에 나눠 넣을까요?");
    ui.require("취소");
    ui.click("첫 행은 그룹 이름");
    split();
    EXPECT_EQ(texts(), (std::vector<std::string>{"old", "강남\n역삼", "맛집, 카페"}));
    EXPECT_EQ(app.workspace.groups[1].name, "지역");
}

TEST_F(TableOfferTest, UnreadableTableBecomesAnErrorToast) {
    TempFile bad("bad.xlsx", "not a workbook");
    import_table_from(app, bad.path, 0);
    // True here means that the import has finished, even though it failed; the failure shows up in
    // the message instead.
    ASSERT_TRUE(collect_table_import(app, std::chrono::seconds(60)));
    EXPECT_FALSE(app.table_offer.has_value());
    ASSERT_TRUE(app.status_message.has_value());
    EXPECT_TRUE(app.status_is_error);
    // Only the fixed beginning is compared, which leaves the wording of the reason free.
    EXPECT_TRUE(app.status_message->starts_with("가져오기 실패: ")) << *app.status_message;
}

}  // namespace kalvo::test
