// Spreadsheet tables in the window: a pasted block of columns offered in
// the bar under the group card, split into groups or pasted as it is; a
// file's preview with its sheets; the import button and dropped tables.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/perform_action.hpp"
#include "app/table_import.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "ui/main_view/main_view.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

namespace {

constexpr const char* kSplit = "나눠 넣기";
constexpr const char* kPlain = "그대로 붙여넣기";

struct TableOfferTest : ::testing::Test {
    CombinatorApp app;
    UiHarness ui;
    void SetUp() override {
        for (std::size_t i = 0; i < 3; ++i) app.workspace.groups.push_back({default_group_name(i + 1), ""});
        app.workspace.groups[0].text = "old";
        app.workspace.patterns = {{0, 1, 2}};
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
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const GroupData& g : app.workspace.groups) out.push_back(g.text);
        return out;
    }
};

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
    ui.click(kSplit);
    EXPECT_EQ(texts(), (std::vector<std::string>{"old\nr1\nr2", "s1\ns2", "m1\nm2"}));
    EXPECT_EQ(app.workspace.groups[0].name, "지역");
    EXPECT_EQ(app.workspace.groups[2].name, "수식어");
    EXPECT_FALSE(app.table_offer.has_value());
    EXPECT_EQ(ui.find(kSplit), nullptr);
}

TEST_F(TableOfferTest, SplitFromTheSecondGroupAddsAGroupAndCanReplace) {
    paste_into("##keywords1", "a\tb\tc\n");
    ui.require("표 형식 (3열 × 1행)을 그룹 2–4에 나눠 넣을까요?");
    ui.click("내용 바꾸기");
    ui.click(kSplit);
    EXPECT_EQ(texts(), (std::vector<std::string>{"old", "a", "b", "c"}));
    EXPECT_EQ(app.workspace.patterns, (std::vector<Pattern>{{0, 1, 2, 3}}));
}

TEST_F(TableOfferTest, PastePlainlyKeepsWhatThePasteAlwaysGave) {
    paste_into("##keywords0", "x\ty\n");
    ui.click(kPlain);
    EXPECT_EQ(texts(), (std::vector<std::string>{"oldx\ty\n", "", ""}));
    EXPECT_FALSE(app.table_offer.has_value());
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
    TempFile(const std::string& name, const std::string& bytes)
        : path(std::filesystem::temp_directory_path() / ("kalvo-offer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + name)) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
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
    ui.click(kSplit);
    EXPECT_EQ(texts(), (std::vector<std::string>{"old", "강남\n역삼", "맛집, 카페"}));
    EXPECT_EQ(app.workspace.groups[1].name, "지역");
}

TEST_F(TableOfferTest, UnreadableTableBecomesAnErrorToast) {
    TempFile bad("bad.xlsx", "not a workbook");
    import_table_from(app, bad.path, 0);
    ASSERT_TRUE(collect_table_import(app, std::chrono::seconds(60)));
    EXPECT_FALSE(app.table_offer.has_value());
    ASSERT_TRUE(app.status_message.has_value());
    EXPECT_TRUE(app.status_is_error);
    EXPECT_TRUE(app.status_message->starts_with("가져오기 실패: ")) << *app.status_message;
}

}  // namespace kalvo::test
