// The application object: every piece of state of the running program.
// Owned by the shell for the lifetime of the window; drawing code receives
// it (or the part it edits) by reference. No globals.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/find_state.hpp"
#include "app/actions.hpp"
#include "app/export_choice.hpp"
#include "app/key_downs.hpp"
#include "app/persistence/export_profiles.hpp"
#include "app/persistence/settings.hpp"
#include "app/table_offer.hpp"
#include "core/combinator/background_run.hpp"
#include "core/combinator/group_text_counts.hpp"
#include "core/combinator/result_list.hpp"
#include "core/combinator/workspace.hpp"
#include "core/editing/workspace_editor.hpp"
#include "core/export/ad_export.hpp"
#include "core/export/background_export.hpp"
#include "ui/main_view/dropped_files.hpp"
#include "ui/main_view/keyword_area_state.hpp"
#include "ui/main_view/selector_sizes.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo {

class FileDialogs;
class Clipboard;

// The desktop facilities the actions use; not owned. Null where none is
// attached (headless drawing): dialogs then count as unavailable and the
// clipboard as failing.
struct DesktopServices {
    FileDialogs* dialogs = nullptr;
    Clipboard* clipboard = nullptr;
    // The same clipboard for a worker thread: it never touches the window.
    // Null where there is none; big copies then stay on the window's thread.
    Clipboard* worker_clipboard = nullptr;
};

// What the background export is doing with the shown results.
enum class ExportTask : std::uint8_t { Copy, SaveFile, CheckAds, WriteAds };

// The ad-platform export between "💾 파일 저장" and the written files.
struct AdExportWindow {
    enum class Stage : std::uint8_t {
        Closed,
        Checking,  // prepare_ad_export on the export worker
        Review,    // the validation panel is shown
        Writing,   // write_ad_export on the export worker
    };
    Stage stage = Stage::Closed;
    std::unique_ptr<AdExportPlan> plan;  // Review and Writing; reads `results`
    std::string failure;                 // Review without a plan: why
    bool stale = false;                  // the profile changed since the check
    bool open_panel = false;             // the panel opens at the next frame
    std::optional<CsvTemplate> template_preview;  // the template's columns, for picking them
    // Filled by the worker, taken on the window's thread when it has ended.
    std::shared_ptr<PrepareOutcome> checked;
    std::shared_ptr<AdWriteOutcome> written;
};

enum class SettingsTab : std::uint8_t { Theme, General, Results, Export, Shortcuts, Usage, About };

struct CombinatorApp {
    // groups, patterns and the CombineOptions fields (separator .. max_chars)
    Workspace workspace;
    // Every change of `workspace` goes through it; it keeps the undo history.
    WorkspaceEditor editor;
    bool custom_separator_mode = false;   // options panel: custom separator field shown
    GroupTextCounts group_counts;         // the editor's counts, kept between frames
    ui::SelectorSizes selector_sizes;     // the pattern card's measured selector texts
    ui::KeywordAreas keyword_areas;       // the keyword areas' cursors, scroll and own undo

    ResultList results;                   // last run, final order
    double elapsed_ms = 0.0;              // duration of the last run; 0 before any
    // Combinations the last run's patterns generated before duplicate
    // removal, filters and limits: tells an empty result list's reason.
    std::uint64_t run_generated = 0;
    // The workspace whose run gave `results`, and the one of the run now
    // working: ad groups are found from its patterns and groups. The run's
    // worker reads the same snapshot (one copy of the workspace per run).
    std::shared_ptr<const Workspace> results_workspace;
    std::shared_ptr<const Workspace> running_workspace;

    AppSettings settings;
    ThemePalette theme;
    bool theme_dirty = false;             // re-apply the theme at the next frame
    bool show_settings = false;           // settings page instead of the cards
    SettingsTab settings_tab = SettingsTab::Theme;
    bool run_requested = false;           // set by shortcuts; the run row clears it
    // The run working on a snapshot of the workspace; `results` keeps the
    // previous list until it has finished. Made at the first run.
    std::unique_ptr<BackgroundRun> run_job;
    // A copy or result file too big for one frame, reading `results`
    // meanwhile (declared after it, so it ends first). Made at first use.
    std::unique_ptr<BackgroundExport> export_job;
    ExportTask export_task = ExportTask::Copy;
    // Find in results; its search reads `results` (declared after it, so
    // the search ends first).
    FindState find;
    ExportProfiles export_profiles;       // "내보내기 형식" and each platform's choices
    AdExportWindow ad_export;

    // How result files are to be written, as a view asked for it this
    // frame; the shell stores it (apply_export_choice).
    std::optional<ExportChoice> export_choice_request;
    bool xlsx_overflow_asked = false;     // the "more than one sheet" question is shown

    // A spreadsheet table waiting for "나눠 넣기", a file being read, and a
    // table being split.
    std::optional<TableOffer> table_offer;
    std::optional<TableImportJob> table_import;
    std::optional<TableSplitJob> table_split;

    DesktopServices desktop;
    std::vector<FileDrop> file_drops;     // dropped since the last frame
    KeyDowns key_downs;                   // since the last shortcut step
    bool shift_hidden = false;            // Shift held but hidden from the widgets for this frame
    // What the views asked for while drawing; carried out after them.
    std::vector<ActionRequest> action_requests;
    // Seconds on a steady clock; tests put a fake one in.
    std::function<double()> now_seconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    // How long the last frame's own work took (dialogs and clipboard
    // programs it waited for included): nobody saw a toast meanwhile.
    double unseen_seconds = 0.0;

    std::optional<std::string> status_message;  // toast text, none when hidden
    bool status_is_error = false;
    double status_time_left = 0.0;        // seconds
};

// True while a copy or result file is being made: a second one waits.
inline bool export_busy(const CombinatorApp& app) { return app.export_job && app.export_job->busy(); }

// True while a worker reads the shown results: they may not change (a
// finished run keeps its list waiting, a reset is ignored).
// The ad export's panel holds a plan that reads them as well.
inline bool results_in_use(const CombinatorApp& app) {
    return export_busy(app) || (app.find.job && app.find.job->busy()) ||
           app.ad_export.stage != AdExportWindow::Stage::Closed;
}

// The frame's time as the edit layer counts it (app.now_seconds).
inline WorkspaceEditor::Clock::time_point edit_time(const CombinatorApp& app) {
    return WorkspaceEditor::Clock::time_point(std::chrono::duration_cast<WorkspaceEditor::Clock::duration>(
        std::chrono::duration<double>(app.now_seconds())));
}

// The one way to show a status toast: 2.5 seconds.
inline void post_status(CombinatorApp& app, std::string text, bool is_error) {
    app.status_message = std::move(text);
    app.status_is_error = is_error;
    app.status_time_left = 2.5;
}

}  // namespace kalvo
