// The run row: runs by click and by request in the same frame, the reset
// button, and the memory guard that refuses runs which cannot fit.
#include <new>
#include <string>
#include <vector>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "test_results_fixture.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::test {
namespace {

using Lines = std::vector<std::string>;
const Lines kAllFour = {"a x", "a y", "b x", "b y"};

TEST_F(ResultsCardTest, ClickRunsAndTheCardShowsResultsInTheSameFrame) {
    ui.click(ui::text::kRunButton);
    EXPECT_EQ(app.results.to_strings(), kAllFour);
    EXPECT_GT(app.elapsed_ms, 0.0);
    ui.require("결과 (4개)");
    ui.require("b y");
    EXPECT_EQ(ui.find(ui::text::kResultsPlaceholder), nullptr);
}

TEST_F(ResultsCardTest, RequestRunsOnceAndIsClearedWithinOneFrame) {
    app.run_requested = true;
    ui.step(1);
    EXPECT_FALSE(app.run_requested);
    EXPECT_EQ(app.results.to_strings(), kAllFour);
    // Drawn by the frame that ran, not the one after.
    ui.require("결과 (4개)");
    ui.require("a x");

    // A later edit is not picked up without a new request.
    app.workspace.groups[0].text = "c";
    ui.step(2);
    EXPECT_EQ(app.results.to_strings(), kAllFour);
}

TEST_F(ResultsCardTest, ResetClearsResultsAndDurationButKeepsTheFlags) {
    app.workspace.options.dedup_enabled = false;
    app.workspace.options.sort_enabled = true;
    app.workspace.options.prefix = "#";
    ui.click(ui::text::kRunButton);
    ASSERT_FALSE(app.results.empty());
    ui.click(ui::text::kResetButton);

    EXPECT_TRUE(app.results.empty());
    EXPECT_EQ(app.elapsed_ms, 0.0);
    EXPECT_FALSE(app.workspace.options.dedup_enabled);
    EXPECT_TRUE(app.workspace.options.sort_enabled);
    EXPECT_EQ(app.workspace.options.prefix, "");
    EXPECT_EQ(app.workspace.groups.size(), 3u);
    ui.require("결과 (0개)");
    ui.require(ui::text::kResultsPlaceholder);
    EXPECT_FALSE(duration_shown());
}

TEST_F(ResultsCardTest, MemoryGuardRefusesAndLeavesResultsAlone) {
    app.results.push_back("old");
    app.elapsed_ms = 3.0;
    budget = 1;  // bytes: nothing fits
    ui.click(ui::text::kRunButton);

    EXPECT_EQ(app.results.to_strings(), Lines{"old"});
    EXPECT_EQ(app.elapsed_ms, 3.0);
    ASSERT_TRUE(app.status_message.has_value());
    EXPECT_EQ(*app.status_message, fill_template(ui::text::kRunTooLarge, {"4"}));
    EXPECT_TRUE(app.status_is_error);

    // The same workspace runs once the budget allows it, and so does a
    // request. The list shown ("old": 3 bytes and its record) counts too,
    // as it stays until the new one is complete.
    budget = estimate_run_bytes(app.workspace.groups, app.workspace.patterns, app.workspace.options) + 3 +
             sizeof(ResultList::Record) - 1;
    app.run_requested = true;
    ui.step(1);
    EXPECT_EQ(app.results.to_strings(), Lines{"old"});
    budget += 1;
    app.run_requested = true;
    ui.step(1);
    if (app.run_job) app.run_job->wait_for(std::chrono::seconds(30));  // a busy machine
    ui.step(1);
    EXPECT_EQ(app.results.to_strings(), kAllFour);
}

TEST_F(ResultsCardTest, RefusalToastWritesTheCountWithCommas) {
    std::string many;
    for (int i = 0; i < 1000; ++i) many.append("k").append(std::to_string(i)).append("\n");
    app.workspace.groups = {{"g1", many}, {"g2", many}};  // 1,000,000 combinations
    app.results.push_back("old");
    EXPECT_FALSE(ui::run_guarded(app, 1000));
    ASSERT_TRUE(app.status_message.has_value());
    EXPECT_NE(app.status_message->find("1,000,000"), std::string::npos) << *app.status_message;
    EXPECT_EQ(app.results.to_strings(), Lines{"old"});
}

double run_out_of_memory(const std::vector<GroupData>&, const std::vector<Pattern>&, const CombineOptions&,
                         ResultList& results, RunControl*) {
    results.push_back("half");
    throw std::bad_alloc();
}

// The half-built list goes; the results shown before stay, as after a cancel.
TEST_F(ResultsCardTest, RunningOutOfMemoryKeepsTheOldResultsInsteadOfDying) {
    app.results.push_back("old");
    app.elapsed_ms = 3.0;
    EXPECT_FALSE(ui::run_guarded(app, budget, &run_out_of_memory, std::chrono::seconds(10)));
    EXPECT_EQ(app.results.to_strings(), Lines{"old"});
    EXPECT_EQ(app.elapsed_ms, 3.0);
    ASSERT_TRUE(app.status_message.has_value());
    EXPECT_EQ(*app.status_message, fill_template(ui::text::kRunTooLarge, {"4"}));
    EXPECT_TRUE(app.status_is_error);
}

}  // namespace
}  // namespace kalvo::test
