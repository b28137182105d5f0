// Copies and result files too big for one frame: made on a worker while
// the window keeps drawing a progress row, the shown results stay as they
// are until the worker ends (a run finishing meanwhile waits, a reset is
// ignored), a second copy or save is ignored, and the toast, the folder and
// the settings file come on the window's thread once it has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "app/file_actions.hpp"
#include "app/frame.hpp"
#include "app/perform_action.hpp"
#include "app/persistence/settings.hpp"
#include "desktop_fakes.hpp"
#include "ui/main_view/run_progress.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"

namespace kalvo {
namespace {

using namespace std::chrono_literals;

// A clipboard whose copies wait until the test lets them go.
class HeldClipboard : public Clipboard {
public:
    std::string set_text(std::string_view copied) override {
        std::unique_lock lock(mutex_);
        ++copies;
        called_.notify_all();
        open_.wait(lock, [this] { return released_; });
        text = copied;
        return failure;
    }
    std::optional<std::string> get_text() override { return std::nullopt; }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        open_.notify_all();
    }
    int copy_count() {
        std::lock_guard lock(mutex_);
        return copies;
    }
    // Waits until the worker has handed its text over (it is then held);
    // false when it has not within the generous deadline.
    bool wait_for_copy() {
        std::unique_lock lock(mutex_);
        return called_.wait_for(lock, std::chrono::seconds(60), [this] { return copies > 0; });
    }
    std::string text;
    std::string failure;

private:
    std::mutex mutex_;
    std::condition_variable open_;
    std::condition_variable called_;
    bool released_ = false;
    int copies = 0;
};

// More than a megabyte of text: above what a frame makes itself.
void give_big_results(CombinatorApp& app) {
    app.results = ResultList{};
    for (int i = 0; i < 100'000; ++i) app.results.push_back("keyword-" + std::to_string(1'000'000 + i));
}

struct BackgroundExportTest : ::testing::Test, test::DesktopFixture {
    test::UiHarness ui{ImVec2(1050.0f, 1600.0f)};  // tall enough to show the action row unscrolled
    HeldClipboard held;

    BackgroundExportTest() {
        app.desktop.worker_clipboard = &held;
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        ui.set_draw([this] { update_frame(app); });
        give_big_results(app);
        ui.step(2);
    }
    ~BackgroundExportTest() override {
        held.release();
        app.export_job.reset();  // joins the worker before `held` goes
    }
    void step_until_idle() {
        const auto deadline = std::chrono::steady_clock::now() + 60s;  // generous: the machine may be busy
        while (results_in_use(app) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
            ui.step();
        }
        ASSERT_FALSE(results_in_use(app));
    }
};

TEST_F(BackgroundExportTest, ABigCopyShowsProgressAndKeepsTheResultsUntilItEnds) {
    const std::size_t shown = app.results.size();
    ui.click(ui::text::kCopyButton);
    ASSERT_TRUE(held.wait_for_copy()) << "the worker joined the list and handed it to the clipboard";
    ui.step();
    ASSERT_TRUE(results_in_use(app));
    EXPECT_FALSE(app.status_message) << "no toast before the copy has ended";
    ASSERT_NE(ui.find("export progress"), nullptr);
    // The whole text handed out, the clipboard holding on to it (a busy
    // machine may take a while to get there).
    for (int i = 0; i < 30'000; ++i) {
        const BackgroundExport::Progress p = app.export_job->progress();
        if (p.done_bytes >= p.total_bytes) break;
        std::this_thread::sleep_for(1ms);
    }
    ui.step();
    bool caption_shown = false;
    for (const auto& w : ui.log().items) caption_shown |= w.label.starts_with("클립보드 복사 중 (100%) · ");
    EXPECT_TRUE(caption_shown) << "the list is joined; only the hand-over is left";

    // A run finishing now keeps its list waiting; a reset is ignored.
    app.run_requested = true;
    ui.step(3);
    perform_action(app, ActionId::NewWork);
    ui.click(ui::text::kResetButton);
    EXPECT_EQ(app.results.size(), shown);
    EXPECT_EQ(app.results[0], "keyword-1000000");

    held.release();
    step_until_idle();
    // The run that waited may still be working on its own thread.
    ASSERT_TRUE(app.run_job);
    app.run_job->wait_for(60s);
    EXPECT_EQ(app.status_message, ui::text::kCopied);
    EXPECT_FALSE(app.status_is_error);
    EXPECT_EQ(held.text.size(), 100'000u * 15u + 99'999u * 2u);
    EXPECT_TRUE(held.text.starts_with("keyword-1000000\r\nkeyword-1000001\r\n"));
    ui.step();
    EXPECT_EQ(ui.find("export progress"), nullptr);
    EXPECT_EQ(app.results.to_strings(), (std::vector<std::string>{"a x", "a y", "b x", "b y"}))
        << "the run that waited shows its results once the copy is done";
}

TEST_F(BackgroundExportTest, ASecondCopyOrSaveWhileOneWorksIsIgnored) {
    test::TempDir out;
    ui.click(ui::text::kCopyButton);
    ui.step();
    ASSERT_TRUE(results_in_use(app));
    ui.click(ui::text::kCopyButton);
    ui.click(ui::text::kSaveButton);
    perform_action(app, ActionId::SaveResults);
    save_results_to(app, out / "dropped.txt");
    ui.step(2);
    EXPECT_TRUE(dialogs.requests.empty()) << "no dialog is opened for a save that would be ignored";
    EXPECT_FALSE(std::filesystem::exists(out / "dropped.txt"));

    held.release();
    step_until_idle();
    EXPECT_EQ(held.copy_count(), 1);
    EXPECT_EQ(app.status_message, ui::text::kCopied);
    ui.step(3);
    EXPECT_EQ(held.copy_count(), 1) << "nothing was queued behind the copy";
}

TEST_F(BackgroundExportTest, TheSaveButtonWritesABigFileOnItsWorker) {
    test::TempDir out;
    dialogs.choose(out / "big.txt");
    ui.click(ui::text::kSaveButton);
    step_until_idle();
    EXPECT_EQ(app.status_message, ui::text::kSaved);
    EXPECT_EQ(test::read_bytes(out / "big.txt"), txt_content(app.results, LineEnding::CRLF));
    EXPECT_EQ(app.settings.last_save_dir, out.path().string());
    EXPECT_EQ(load_settings().last_save_dir, out.path().string()) << "the settings file is written at once";
}

// Every outcome through the worker path (a zero in-frame size, a long wait)
// ends within the call that started it, with the toast the frame path gives.
TEST(BackgroundExportOutcome, WorkerOutcomesMatchTheFramePath) {
    struct Case {
        const char* what;
        bool save;
        bool fail;
    };
    const Case cases[] = {
        {"copy", false, false}, {"copy failing", false, true}, {"save", true, false}, {"save failing", true, true}};
    for (const ExportTiming timing : {ExportTiming{}, ExportTiming{0, std::chrono::seconds{10}}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (timing.in_frame_bytes == 0 ? " on the worker" : " in the frame"));
            test::DesktopFixture f;
            test::TempDir out;
            f.app.results.push_back("a");
            f.app.results.push_back("b");
            f.app.settings.last_save_dir = "/earlier";
            if (c.fail) f.clipboard.failure = "xclip: no display";
            const std::filesystem::path target = out / (c.fail ? "missing/folder/k.txt" : "k.txt");
            if (c.save)
                save_results_to(f.app, target, timing);
            else
                copy_results(f.app, timing);
            EXPECT_FALSE(results_in_use(f.app));
            EXPECT_EQ(f.app.export_job != nullptr, timing.in_frame_bytes == 0) << "a small list starts no worker";
            EXPECT_EQ(f.app.status_is_error, c.fail);
            if (!c.save) {
                EXPECT_EQ(f.toast(), c.fail ? "클립보드 복사 실패: xclip: no display" : "클립보드에 복사되었습니다!");
                if (!c.fail) {
                    EXPECT_EQ(f.clipboard.text, "a\r\nb");
                }
            } else if (c.fail) {
                EXPECT_TRUE(f.toast().starts_with("파일 저장 실패: ")) << f.toast();
                EXPECT_EQ(f.app.settings.last_save_dir, "/earlier");
            } else {
                EXPECT_EQ(f.toast(), "파일이 저장되었습니다!");
                EXPECT_EQ(test::read_bytes(target), "a\r\nb");
                EXPECT_EQ(f.app.settings.last_save_dir, out.path().string());
            }
        }
    }
}

TEST(ExportProgressText, PercentAndSecondsPerTask) {
    EXPECT_EQ(ui::export_progress_text(ExportTask::Copy, {0, 0, 0.0}), "클립보드 복사 중 (0%) · 0.0초");
    EXPECT_EQ(ui::export_progress_text(ExportTask::SaveFile, {250, 1000, 3.04}), "파일 저장 중 (25%) · 3.0초");
    EXPECT_EQ(ui::export_progress_text(ExportTask::SaveFile, {1200, 1000, 1.25}), "파일 저장 중 (100%) · 1.2초");
}

}  // namespace
}  // namespace kalvo
