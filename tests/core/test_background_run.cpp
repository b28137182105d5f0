// Progress and cancellation of the engine, and the background run that
// carries it to another thread: the count reaches the expected total, a
// cancel request stops a run early with nothing kept, and the worker's
// outcome is handed over exactly once.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/combinator/background_run.hpp"
#include "core/combinator/engine.hpp"

namespace kalvo {
namespace {

using namespace std::chrono_literals;

// n keywords "k0".."k{n-1}", one per line.
std::string keywords(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text.append("k").append(std::to_string(i)).append("\n");
    return text;
}

Workspace workspace_of(int a, int b, int c, bool sort, bool dedup) {
    Workspace ws;
    ws.groups = {{"a", keywords(a)}, {"b", keywords(b)}, {"c", keywords(c)}};
    ws.patterns = {{0, 1, 2}};
    ws.options.sort_enabled = sort;
    ws.options.dedup_enabled = dedup;
    return ws;
}

TEST(RunControlTest, ProgressReachesTheExpectedCountInEveryMode) {
    for (bool sort : {false, true}) {
        for (bool dedup : {false, true}) {
            SCOPED_TRACE(std::string(sort ? "sorted" : "unsorted") + (dedup ? ", dedup" : ""));
            const Workspace ws = workspace_of(30, 40, 100, sort, dedup);
            RunControl control;
            ResultList results;
            run_combination(ws.groups, ws.patterns, ws.options, results, &control);
            EXPECT_FALSE(control.cancelled);
            EXPECT_EQ(control.generated.load(), 120'000u);
            EXPECT_EQ(results.size(), 120'000u);
        }
    }
}

TEST(RunControlTest, ACancelRequestStopsTheRunWithNothingKept) {
    for (bool sort : {false, true}) {
        SCOPED_TRACE(sort ? "sorted" : "unsorted");
        const Workspace ws = workspace_of(30, 40, 100, sort, true);
        RunControl control;
        control.cancel_requested = true;
        ResultList results;
        results.push_back("stale");
        run_combination(ws.groups, ws.patterns, ws.options, results, &control);
        EXPECT_TRUE(control.cancelled);
        EXPECT_TRUE(results.empty());
        EXPECT_LT(control.generated.load(), 120'000u) << "stopped at the first check";
    }
}

TEST(BackgroundRunTest, HandsOverTheFinishedListOnce) {
    BackgroundRun job;
    EXPECT_EQ(job.state(), BackgroundRun::State::Idle);
    ASSERT_TRUE(job.start(workspace_of(2, 3, 4, false, false), &run_combination));
    EXPECT_FALSE(job.start(workspace_of(1, 1, 1, false, false), &run_combination)) << "one run at a time";
    EXPECT_EQ(job.wait_for(10s), BackgroundRun::State::Finished);
    EXPECT_EQ(job.progress().expected, 24u) << "counted by the worker";
    EXPECT_FALSE(job.start(workspace_of(1, 1, 1, false, false), &run_combination)) << "the outcome waits";
    double ms = -1.0;
    ResultList results = job.take(ms);
    EXPECT_EQ(results.size(), 24u);
    EXPECT_EQ(results[0], "k0 k0 k0");
    EXPECT_GE(ms, 0.0);
    EXPECT_EQ(job.state(), BackgroundRun::State::Idle);
    EXPECT_TRUE(job.take(ms).empty());
    EXPECT_TRUE(job.start(workspace_of(1, 1, 1, false, false), &run_combination));
    EXPECT_EQ(job.wait_for(10s), BackgroundRun::State::Finished);
}

TEST(BackgroundRunTest, CancelEndsABigRunEarly) {
    BackgroundRun job;
    // 200 x 200 x 1,000 = 40 M combinations: seconds of work if not stopped.
    ASSERT_TRUE(job.start(workspace_of(200, 200, 1000, false, true), &run_combination));
    job.cancel();
    EXPECT_EQ(job.wait_for(30s), BackgroundRun::State::Cancelled);
    double ms = 0.0;
    EXPECT_TRUE(job.take(ms).empty());
}

TEST(BackgroundRunTest, DestroyingARunningJobStopsAndJoinsIt) {
    auto job = std::make_unique<BackgroundRun>();
    ASSERT_TRUE(job->start(workspace_of(200, 200, 1000, true, true), &run_combination));
    job.reset();  // would hang or crash if the worker were left behind
    SUCCEED();
}

}  // namespace
}  // namespace kalvo
