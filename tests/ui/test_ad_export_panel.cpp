// The ad export in the window: the format picker, the check on the export
// worker, the validation panel (counts, examples, drop or keep, a stale
// check) and the file it writes, which is the one kalvo-combine writes for
// the same choices.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../ad_export_fixture.hpp"
#ifndef _WIN32  // the child process helper is POSIX only
#include "../core/child_process.hpp"
#endif
#include "app/frame.hpp"
#include "app/persistence/export_profiles.hpp"
#include "core/text_template.hpp"
#include "desktop_fakes.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/ui_text.hpp"
#include "ui/main_view/ad_export_panel.hpp"
#include "ui_harness.hpp"

namespace kalvo {
namespace {

using namespace std::chrono_literals;
using Stage = AdExportWindow::Stage;

// Each test starts with a finished run on screen. The fakes, the app and its private data folder
// live in the DesktopFixture base, so they are built before `ui` and `out` and destroyed after
// them.
struct AdExportPanelTest : ::testing::Test, test::DesktopFixture {
    test::UiHarness ui{ImVec2(1050.0f, 1600.0f)};
    test::TempDir out;

    AdExportPanelTest() {
        app.theme = resolve_palette(ThemeMode::Dark, AccentColor::Blue);
        ui::apply_theme(app.theme, ImGui::GetStyle());
        // Replaces the fixture's small workspace with the session that the command line is also
        // given below, which is what makes the two files comparable.
        apply_session_state(app.workspace, test::ad_export_session());
        ui.set_draw([this] { update_frame(app); });
        app.run_requested = true;
        step_until([&] { return !app.results.empty(); });
        // Edits after the run change nothing of the export, which follows
        // the run's own workspace; a short group also keeps the action row
        // on screen.
        app.workspace.groups[2].text = "k0001";
        ui.step(2);
    }
    // The job belongs to `app`, which outlives `out` and `ui`. Ending it here stops a worker from
    // still writing when the temporary folder is removed.
    ~AdExportPanelTest() override { app.export_job.reset(); }

    // Draws frames while it waits, because finished work is taken over by the window's thread
    // inside a frame; sleeping alone would never make `done` true. The limit is 2,000 rounds of at
    // least 2 ms, so four seconds or more.
    template <typename Done>
    void step_until(Done&& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(2ms);
            ui.step();
        }
        // A failed ASSERT returns from this helper only; the calling test goes on with its next
        // line.
        ASSERT_TRUE(done());
    }
    // The button's label names the current choice, so it is worked out from the app's state before
    // the click. Plain list labels work here as well as platform names.
    void pick_format(std::string_view platform_label) {
        ui.click(fill_template(ui::text::kExportFormatButton,
                               {ui::export_choice_label(app.export_profiles, app.settings.default_export_format)}));
        ui.step();  // a menu is sized in its first frame and shown from the next
        ui.click(platform_label);
    }
    bool shown(std::string_view text) const { return ui.find(text) != nullptr; }
};

TEST_F(AdExportPanelTest, TheWindowWritesTheSameFileAsTheCommandLine) {
    pick_format("Google Ads Editor");
    EXPECT_EQ(app.export_profiles.selected, AdPlatform::GoogleAds);
    // Read back from disk, so this fails if the choice changed only in memory.
    EXPECT_EQ(load_export_profiles().selected, AdPlatform::GoogleAds) << "the choice is kept in export_profiles.json";
    // Taken after the pick, so the edits land in the chosen format's profile. The quotes and
    // commas in the campaign and the comma in the URL make the CSV quoting matter. The two match
    // types left on are the "phrase,exact" of the command line below.
    ExportProfile& p = app.export_profiles.current();
    p.campaign = "봄, \"세일\"";
    p.match_types = {false, true, true};
    p.negatives = "무료\n중고\n";
    p.bid = "500";
    p.final_url = "https://example.com/a?b=1,2";

    ui.click(ui::text::kSaveButton);
    step_until([&] { return app.ad_export.stage == Stage::Review; });
    ui.step(3);
    EXPECT_TRUE(dialogs.requests.empty()) << "no file is asked for before the panel is read";
    EXPECT_TRUE(shown(ui::text::kValidationHeading));
    EXPECT_TRUE(shown("키워드 1,016개 검사 · 거부 9개"));
    // The two reasons checked here cover at most six of the nine refusals; the others have a
    // reason this test does not look at.
    EXPECT_TRUE(shown("80자 초과 3개"));
    EXPECT_TRUE(shown("허용되지 않는 문자 3개"));
    EXPECT_TRUE(shown(fill_template(ui::text::kValidationExamples, {"서울 \"인기\" 메뉴, 부산 \"인기\" 메뉴, \"인기\" 메뉴"})));
    EXPECT_TRUE(shown(ui::text::kDropInvalid));

    // Queued before the click, since the scripted dialog answers at once and an empty queue means
    // cancelled.
    dialogs.choose(out / "window.csv");
    ui.click(ui::text::kAdSave);
    step_until([&] { return app.ad_export.stage == Stage::Closed; });
    EXPECT_EQ(dialogs.requests.back().proposed_name, "keywords_google-ads.csv");
    EXPECT_EQ(app.status_message, ui::text::kSaved);
    EXPECT_EQ(app.settings.last_save_dir, path_to_utf8(out.path()));

#ifndef _WIN32
    // The command line with the same choices.
    test::put_file(out / "negatives.txt", "무료\n중고\n");
    // Writes the session afresh rather than `app.workspace`, whose third group was shortened after
    // the run.
    ASSERT_TRUE(write_workspace_file(out / "ws.json", test::ad_export_session()));
    test::ChildSetup setup;
    // Kept in a file so that a failing exit status can be reported with the child's own message.
    setup.stderr_path = (out / "stderr").string();
    const int status = test::Child::spawn(setup, {KALVO_COMBINE_PATH, (out / "ws.json").string(), "--profile",
                                                  "google-ads", "--campaign", "봄, \"세일\"", "--match", "phrase,exact",
                                                  "--negatives", (out / "negatives.txt").string(), "--bid", "500",
                                                  "--final-url", "https://example.com/a?b=1,2", "--output",
                                                  (out / "cli.csv").string()})
                           .wait();
    ASSERT_EQ(status, 0) << test::file_bytes(out / "stderr");
    const std::string window = test::file_bytes(out / "window.csv");
    // Without this, two empty files would pass as equal.
    EXPECT_FALSE(window.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both files in full.
    EXPECT_TRUE(window == test::file_bytes(out / "cli.csv"));
#endif
}

TEST_F(AdExportPanelTest, KeepingRefusedKeywordsAndChangingChoicesInThePanel) {
    pick_format("네이버 검색광고");
    ui.click(ui::text::kSaveButton);
    step_until([&] { return app.ad_export.stage == Stage::Review; });
    ui.step(3);
    EXPECT_TRUE(shown("이모지 3개"));

    // A changed choice makes the check stale: saving waits for a new one.
    ui.click(ui::text::kAdGroupSingle);
    EXPECT_TRUE(app.ad_export.stale);
    EXPECT_TRUE(shown(ui::text::kStaleNote));
    ui.click(ui::text::kAdSave);
    EXPECT_TRUE(dialogs.requests.empty()) << "a stale check cannot be saved";
    ui.click(ui::text::kRecheck);
    // The stage was already Review for the first check, so the stale flag is needed to tell the
    // new check from the old one.
    step_until([&] { return app.ad_export.stage == Stage::Review && !app.ad_export.stale; });
    EXPECT_EQ(app.ad_export.plan->ad_groups.size(), 1u);

    ui.step();
    // Unlike the ad group choice, this one needs no new check: the save right after it goes
    // through.
    ui.click(ui::text::kKeepInvalid);
    EXPECT_TRUE(app.export_profiles.current().keep_invalid);
    dialogs.choose(out / "naver.csv");
    ui.click(ui::text::kAdSave);
    step_until([&] { return app.ad_export.stage == Stage::Closed; });
    const std::string bytes = test::file_bytes(out / "naver.csv");
    // The file begins with a UTF-8 byte order mark and ends its lines in CRLF. The message is cut
    // to 80 bytes to keep a failure readable.
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF광고그룹,키워드\r\n광고그룹 1,서울 치과\r\n")) << bytes.substr(0, 80);
    EXPECT_NE(bytes.find("라면🍜"), std::string::npos) << "kept as asked";
    // The plan still counts one ad group; the second name appears only in the written file.
    EXPECT_NE(bytes.find("\r\n광고그룹 1 2,"), std::string::npos) << "split at 1,000 keywords";
}

#ifdef KALVO_HAS_XLSX
// The XLSX choice lives in the export profiles, not in the settings' format, so both places are
// checked after each pick.
TEST_F(AdExportPanelTest, XlsxIsOneChoiceOfThePickerAndKeptInTheProfilesFile) {
    pick_format("일반 목록 · XLSX (엑셀)");
    EXPECT_TRUE(app.export_profiles.plain_xlsx());
    EXPECT_TRUE(load_export_profiles().plain_xlsx());
    EXPECT_EQ(app.settings.default_export_format, ExportFormat::TXT);  // settings.json keeps TXT or CSV
    ui.step();
    ui.require("내보내기 형식: 일반 목록 · XLSX (엑셀)");
    // A plain format has no review step: the save button leads straight to the dialog, so the
    // answer must be waiting before that click.
    dialogs.choose(out / "plain.xlsx");
    ui.click(ui::text::kSaveButton);
    step_until([&] { return std::filesystem::exists(out / "plain.xlsx"); });
    EXPECT_EQ(dialogs.requests.back().proposed_name, "keywords.xlsx");

    // Going back to CSV must clear the XLSX flag as well as store the format, or the flag would
    // still be set beside it.
    pick_format("일반 목록 · CSV");
    EXPECT_FALSE(app.export_profiles.plain_xlsx());
    EXPECT_EQ(app.settings.default_export_format, ExportFormat::CSV);
    EXPECT_EQ(load_settings().default_export_format, ExportFormat::CSV);
}
#endif

TEST_F(AdExportPanelTest, CancelClosesThePanelAndThePlainFormatSavesAsBefore) {
    pick_format("Microsoft Advertising");
    ui.click(ui::text::kSaveButton);
    step_until([&] { return app.ad_export.stage == Stage::Review; });
    ui.step(3);
    ui.click(ui::text::kAdCancel);
    ui.step();
    EXPECT_EQ(app.ad_export.stage, Stage::Closed);
    EXPECT_FALSE(shown(ui::text::kValidationHeading));
    // A cancelled panel must let go of the results, or later runs and resets would stay blocked.
    EXPECT_FALSE(results_in_use(app));

    pick_format("일반 목록 · TXT");
    dialogs.choose(out / "plain.txt");
    ui.click(ui::text::kSaveButton);
    step_until([&] { return std::filesystem::exists(out / "plain.txt"); });
    EXPECT_EQ(dialogs.requests.back().proposed_name, "keywords.txt");
    // Plain text starts directly with the first keyword, with no byte order mark or header, and a
    // keyword containing a comma is written without quotes.
    EXPECT_TRUE(test::file_bytes(out / "plain.txt").starts_with("서울 치과\r\n서울 맛집, 추천\r\n"));
}

}  // namespace
}  // namespace kalvo
