// The application object: every piece of state of the running program.
// Owned by the shell for the lifetime of the window; drawing code receives
// it (or the part it edits) by reference. No globals.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/persistence/settings.hpp"
#include "app/table_offer.hpp"
#include "core/combinator/background_run.hpp"
#include "core/combinator/group_text_counts.hpp"
#include "core/combinator/result_list.hpp"
#include "core/combinator/workspace.hpp"
#include "core/export/background_export.hpp"
#include "ui/main_view/keyword_area_state.hpp"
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
enum class ExportTask : std::uint8_t { Copy, SaveFile };

// A file dropped onto the window, waiting for the next frame: the point is
// in window points; the group card marks the group whose keyword area lies
// under it.
struct FileDrop {
    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    std::optional<std::size_t> target_group;
};

enum class SettingsTab : std::uint8_t { Theme, General, Results, Export, Shortcuts, Usage, About };

struct CombinatorApp {
    // groups, patterns and the CombineOptions fields (separator .. max_chars)
    Workspace workspace;
    bool custom_separator_mode = false;   // options panel: custom separator field shown
    GroupTextCounts group_counts;         // the editor's counts, kept between frames
    ui::KeywordAreas keyword_areas;       // the keyword areas' cursors, scroll and own undo

    ResultList results;                   // last run, final order
    double elapsed_ms = 0.0;              // duration of the last run; 0 before any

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

    bool export_xlsx = false;             // result files as XLSX workbooks (result_format.json)
    bool xlsx_overflow_asked = false;     // the "more than one sheet" question is shown

    // A spreadsheet table waiting for "나눠 넣기", and a file being read.
    std::optional<TableOffer> table_offer;
    std::optional<TableImportJob> table_import;

    DesktopServices desktop;
    std::vector<FileDrop> file_drops;     // dropped since the last frame

    std::optional<std::string> status_message;  // toast text, none when hidden
    bool status_is_error = false;
    double status_time_left = 0.0;        // seconds
};

// True while a worker reads the shown results: they may not change (a
// finished run keeps its list waiting, a reset is ignored).
inline bool results_in_use(const CombinatorApp& app) { return app.export_job && app.export_job->busy(); }

// The one way to show a status toast: 2.5 seconds.
inline void post_status(CombinatorApp& app, std::string text, bool is_error) {
    app.status_message = std::move(text);
    app.status_is_error = is_error;
    app.status_time_left = 2.5;
}

}  // namespace kalvo
