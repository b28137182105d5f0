// Runs that outlast their first frame: the window keeps drawing with the
// old results and a progress row, Escape or the cancel button stops the run
// and keeps the old results, a second request is ignored, and the run sees
// the workspace as it was when it started.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/combinator/engine.hpp"
#include "test_results_fixture.hpp"
#include "ui/main_view/run_progress.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::test {
namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

// A run held at its start until the test lets it go (or it is cancelled);
// it reports 3 of the 4 combinations made before it waits.
class HeldRun {
public:
    double operator()(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns,
                      const CombineOptions& options, ResultList& results, RunControl* control) {
        ++starts;
        control->generated.store(3);
        std::unique_lock lock(mutex_);
        // The cancel request is a flag, not a notification: looked at often.
        while (!open_ && !control->cancel_requested.load()) released_.wait_for(lock, 1ms);
        if (!open_) {
            control->cancelled = true;
            return 0.0;
        }
        lock.unlock();
        return run_combination(groups, patterns, options, results, control);
    }
    void release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        released_.notify_all();
    }
    std::atomic<int> starts{0};

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

struct BackgroundRunTest : ResultsCardTest {
    BackgroundRunTest() {
        app.results.push_back("old");
        app.elapsed_ms = 3.0;
        ui.set_draw([this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ui.io().DisplaySize);
            ImGui::Begin("results", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ui::draw_run_row(app, app.theme, budget, [this](auto&&... args) { return held(args...); });
            ui::draw_results_header(app, app.theme);
            ui::draw_results_box(app, app.theme);
            ImGui::End();
            carry_out_requests(app);
        });
        ui.step();
    }
    ~BackgroundRunTest() override {
        held.release();
        app.run_job.reset();  // joins the worker before `held` goes
    }
    // Frames until the run has ended and its outcome was taken.
    void step_until_idle() {
        const auto deadline = std::chrono::steady_clock::now() + 60s;  // generous: the machine may be busy
        while (app.run_job && app.run_job->busy() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
            ui.step();
        }
        ASSERT_FALSE(app.run_job && app.run_job->busy());
    }
    HeldRun held;
};

TEST_F(BackgroundRunTest, ALongRunShowsProgressAndTheOldResultsUntilItEnds) {
    ui.click(ui::text::kRunButton);
    ui.step();
    EXPECT_EQ(app.results.to_strings(), Lines{"old"}) << "the old results stay while the run works";
    ui.require("결과 (1개)");
    ui.require("old");
    ui.require("run progress");
    ui.require(ui::text::kRunCancel);
    // The worker reports its 3 once it has started, whenever its thread
    // gets the processor; the seconds shown are the wall clock's.
    const std::string_view progress = "3 / 4개 생성 (75%) · ";
    const auto shows_progress = [&] {
        for (const ui::LoggedWidget& widget : ui.log().items)
            if (widget.label.starts_with(progress) && widget.label.ends_with("초")) return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!shows_progress() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
        ui.step();
    }
    EXPECT_TRUE(shows_progress()) << "no progress row reading 3 of 4";

    held.release();
    step_until_idle();
    EXPECT_EQ(app.results.to_strings(), (Lines{"a x", "a y", "b x", "b y"}));
    EXPECT_GT(app.elapsed_ms, 0.0);
    ui.step();
    EXPECT_EQ(ui.find("run progress"), nullptr);
    ui.require("결과 (4개)");
}

TEST_F(BackgroundRunTest, EscapeAndTheCancelButtonKeepTheOldResults) {
    for (bool by_button : {false, true}) {
        SCOPED_TRACE(by_button ? "button" : "Escape");
        ui.click(ui::text::kRunButton);
        ui.step();
        ui.require("run progress");
        if (by_button)
            ui.click(ui::text::kRunCancel);
        else
            ui.press_key(ImGuiKey_Escape);
        step_until_idle();
        EXPECT_EQ(app.results.to_strings(), Lines{"old"});
        EXPECT_EQ(app.elapsed_ms, 3.0);
        ASSERT_TRUE(app.status_message.has_value());
        EXPECT_EQ(*app.status_message, ui::text::kRunCancelled);
        EXPECT_FALSE(app.status_is_error);
        ui.step();
        EXPECT_EQ(ui.find("run progress"), nullptr);
        app.status_message.reset();
    }
    EXPECT_EQ(held.starts, 2);
}

TEST_F(BackgroundRunTest, ASecondRequestWhileRunningIsIgnored) {
    ui.click(ui::text::kRunButton);
    app.run_requested = true;
    ui.step();
    EXPECT_FALSE(app.run_requested) << "the request is taken and dropped";
    ui.click(ui::text::kRunButton);
    ui.step(3);
    EXPECT_EQ(held.starts, 1);
    held.release();
    step_until_idle();
    ui.step(3);
    EXPECT_EQ(held.starts, 1) << "nothing was queued behind the run";
    EXPECT_EQ(app.results.size(), 4u);
}

TEST_F(BackgroundRunTest, EditsMadeWhileRunningDoNotReachTheRun) {
    ui.click(ui::text::kRunButton);
    app.workspace.groups[0].text = "changed";
    app.workspace.groups.push_back({"new", "n"});
    app.workspace.patterns = {{0}};
    app.workspace.options.separator = "+";
    ui.step();
    held.release();
    step_until_idle();
    EXPECT_EQ(app.results.to_strings(), (Lines{"a x", "a y", "b x", "b y"}));
}

TEST(RunProgressText, CountsPercentAndSeconds) {
    struct Case {
        std::uint64_t generated, expected;
        double seconds;
        std::string_view text;
    };
    const Case cases[] = {
        {0, 50'000'000, 0.0, "0 / 50,000,000개 생성 (0%) · 0.0초"},
        {12'345'678, 50'000'000, 3.04, "12,345,678 / 50,000,000개 생성 (24%) · 3.0초"},
        {60, 50, 1.25, "50 / 50개 생성 (100%) · 1.2초"},
        {0, 0, 0.0, "0 / 0개 생성 (0%) · 0.0초"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::progress_text({c.generated, c.expected, c.seconds}), c.text) << c.text;
}

}  // namespace
}  // namespace kalvo::test
