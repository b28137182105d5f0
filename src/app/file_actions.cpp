// Copy, result files and workspace files, with their toasts.
#include "app/file_actions.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>

#include "app/edit_commands.hpp"
#include "app/ad_export_flow.hpp"
#include "app/persistence/export_profiles.hpp"
#include "app/table_import.hpp"
#include "app/persistence/session.hpp"
#include "core/editing/edit_labels.hpp"
#include "app/persistence/settings.hpp"
#include "core/combinator/engine.hpp"
#include "core/export/xlsx_export.hpp"
#include "core/text_template.hpp"
#include "platform/atomic_file.hpp"
#include "platform/clipboard.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

namespace {

namespace text = ui::text;

// Serves as both the dialog's filter extension and the ending of the proposed name, so the two
// agree. Every format other than CSV counts as TXT.
std::string_view extension_of(ExportFormat format) { return format == ExportFormat::CSV ? "csv" : "txt"; }
std::string_view filter_name_of(ExportFormat format) { return format == ExportFormat::CSV ? "CSV" : "TXT"; }

// Without dialogs attached to the app the answer is Unavailable with an empty message, so callers
// handle a missing dialog in their switch and need no null check of their own.
DialogOutcome ask(FileDialogs* dialogs, const FileDialogRequest& request) {
    if (dialogs == nullptr) return {DialogOutcome::Kind::Unavailable, {}, {}};
    return dialogs->show(request);
}

std::string missing_dialog_message(const DialogOutcome& outcome) {
    return fill_template(text::kDialogMissing, {outcome.message});
}

FileDialogRequest workspace_request(DialogKind kind) {
    FileDialogRequest request;
    request.kind = kind;
    request.title = kind == DialogKind::Save ? text::kWorkspaceSaveTitle : text::kWorkspaceLoadTitle;
    request.filter_name = text::kWorkspaceFilter;
    request.filter_extension = "json";
    // Only a save proposes a name; an open request leaves the field as it was constructed.
    if (kind == DialogKind::Save) request.proposed_name = text::kWorkspaceProposedName;
    return request;
}

// Shared by the two workspace dialogs: true when a path was chosen; posts
// the error toast (with `failure_template`) when the dialog could not open.
bool chosen(CombinatorApp& app, const DialogOutcome& outcome, std::string_view failure_template) {
    // A cancelled dialog returns false without a toast, since the user already knows. The other
    // two false results have posted theirs by the time this returns, so callers just stop.
    switch (outcome.kind) {
    case DialogOutcome::Kind::Chosen: return true;
    case DialogOutcome::Kind::Cancelled: return false;
    case DialogOutcome::Kind::Unavailable: post_status(app, missing_dialog_message(outcome), true); return false;
    case DialogOutcome::Kind::Failed:
        post_status(app, fill_template(failure_template, {outcome.message}), true);
        return false;
    }
    // Reached only by a value outside the four kinds, as each case above returns. It counts as
    // nothing chosen.
    return false;
}

// Hands entries [begin, end) to `clipboard` block by block: empty on
// success, else why not.
std::string copy_to(Clipboard* clipboard, const ResultList& results, std::size_t begin, std::size_t end,
                    LineEnding ending, std::atomic<std::uint64_t>* progress) {
    if (clipboard == nullptr) return std::string(text::kNoClipboard);
    // Cutting the text into blocks and handing them over both happen inside the try, so running
    // out of memory comes back as a failure text like any other. That holds for the frame's own
    // copies and for those on the worker.
    try {
        ResultTextBlocks blocks(results, begin, end, ending, progress);
        return clipboard->set_text(blocks);
    } catch (const std::bad_alloc&) {
        return std::string(text::kOutOfMemory);
    }
}

// Puts a copy's result into the type file writes use, so both can run as work of the same export
// job. The text stays empty on success because a copy has no folder to report.
ExportOutcome copy_outcome(std::string failure) {
    if (failure.empty()) return {ExportOutcome::Kind::Saved, {}};
    return {ExportOutcome::Kind::Failed, std::move(failure)};
}

// Copies need their own handler: handle_export_outcome would take the empty text of a successful
// copy for the last save folder. The failure text is only the reason here and gets its sentence
// from the template.
void post_copy_outcome(CombinatorApp& app, const ExportOutcome& outcome) {
    if (outcome.kind == ExportOutcome::Kind::Saved)
        post_status(app, std::string(text::kCopied), false);
    else
        post_status(app, fill_template(text::kCopyFailed, {outcome.text}), true);
}

}  // namespace

void start_export(CombinatorApp& app, ExportTask task, std::uint64_t total_bytes, std::chrono::milliseconds wait,
                  BackgroundExport::Work work) {
    // The job is created by the first export that needs a worker and then reused. Until then the
    // pointer is null, which collect_export allows for.
    if (!app.export_job) app.export_job = std::make_unique<BackgroundExport>();
    // Set before the work starts, because collect_export may already run in the next statement and
    // picks the outcome's handler by it.
    app.export_task = task;
    if (app.export_job->start(total_bytes, std::move(work))) collect_export(app, wait);
}

namespace {

// The size decides between three ways. With the default timing, up to 1,048,576 bytes are copied
// within the frame, more than that on the worker, and more than 268,435,456 not at all. A
// 5,000,000-byte list goes to the worker; one of 300,000,000 bytes gets the toast with "300 MB".
void copy_lines_with(CombinatorApp& app, std::size_t begin, std::size_t end, LineEnding ending,
                     const ExportTiming& timing) {
    // Only the end is clamped; a begin past the list is caught by the next check. With 10 results,
    // [8, 50) copies entries 8 and 9, while [12, 50) becomes [12, 10) and does nothing.
    end = std::min(end, app.results.size());
    if (begin >= end || export_busy(app)) return;
    // Measured before any block is made, so a refused copy costs no text.
    const std::uint64_t size = joined_size(app.results, begin, end, ending);
    if (size > timing.clipboard_limit_bytes) {
        post_status(app, fill_template(text::kClipboardTooBig, {format_megabytes(size)}), true);
        return;
    }
    Clipboard* worker_clipboard = app.desktop.worker_clipboard;
    // Without a clipboard for the worker, even a large copy is made here and holds the frame until
    // it ends. No progress counter is passed, as no frame is drawn meanwhile to show it.
    if (size <= timing.in_frame_bytes || worker_clipboard == nullptr) {
        post_copy_outcome(app, copy_outcome(copy_to(app.desktop.clipboard, app.results, begin, end, ending, nullptr)));
        return;
    }
    const ResultList& results = app.results;  // unchanged until the outcome is collected
    start_export(app, ExportTask::Copy, size, timing.wait,
                 [&results, begin, end, ending, worker_clipboard](std::atomic<std::uint64_t>& done) {
                     // Uses the worker's clipboard, since the ordinary one may pump window events,
                     // which belong to the window's thread. The work posts no toast itself: it
                     // returns the outcome, and collect_export reports it on the thread that calls
                     // it.
                     return copy_outcome(copy_to(worker_clipboard, results, begin, end, ending, &done));
                 });
}

}  // namespace

void copy_results(CombinatorApp& app, const ExportTiming& timing) {
    copy_lines_with(app, 0, app.results.size(), app.settings.line_ending, timing);
}

void copy_result_lines(CombinatorApp& app, std::size_t begin, std::size_t end, const ExportTiming& timing) {
    copy_lines_with(app, begin, end, LineEnding::LF, timing);
}

// Decimal megabytes, rounded half up: 1,499,999 bytes give "1 MB" and 1,500,000 give "2 MB".
// Anything below 500,000 shows as "0 MB".
std::string format_megabytes(std::uint64_t bytes) {
    constexpr std::uint64_t kMegabyte = 1'000'000;
    return format_with_commas((bytes + kMegabyte / 2) / kMegabyte) + " MB";
}

FileDialogRequest results_dialog_request(ExportFormat format, const std::optional<std::string>& last_save_dir) {
    FileDialogRequest request;
    request.kind = DialogKind::Save;
    request.title = text::kResultsDialogTitle;
    request.filter_name = filter_name_of(format);
    request.filter_extension = extension_of(format);
    request.proposed_name = fill_template(text::kResultsProposedName, {extension_of(format)});
    // An empty stored folder is treated like none, leaving the request without a start folder.
    if (last_save_dir && !last_save_dir->empty()) request.start_folder = *last_save_dir;
    return request;
}

void handle_export_outcome(CombinatorApp& app, const ExportOutcome& outcome) {
    switch (outcome.kind) {
    case ExportOutcome::Kind::Saved:
        // For a saved file the outcome's text is the folder to start in next time, not a message.
        app.settings.last_save_dir = outcome.text;
        save_settings(app.settings);  // a failed write is not reported; the folder stays in memory
        post_status(app, std::string(text::kSaved), false);
        break;
    // Shown as it is, unlike a copy's failure, so whoever makes a failed file outcome must supply
    // the whole sentence.
    case ExportOutcome::Kind::Failed: post_status(app, outcome.text, true); break;
    case ExportOutcome::Kind::Cancelled: break;
    }
}

void save_results(CombinatorApp& app, const ExportTiming& timing) {
    if (app.results.empty() || export_busy(app) || app.ad_export.stage != AdExportWindow::Stage::Closed) return;
    if (app.export_profiles.selected != AdPlatform::Plain) {
        start_ad_check(app, timing);  // the file is asked for in the validation panel
        return;
    }
    if (app.export_profiles.plain_xlsx()) {
        // Only raises the flag and returns. The save continues when the answer calls
        // save_results_as, which clears the flag again.
        if (!results_fit_one_sheet(app.results.size())) {
            app.xlsx_overflow_asked = true;
            return;
        }
        save_results_as(app, ResultFileKind::Xlsx, false, timing);
        return;
    }
    save_results_as(app, app.settings.default_export_format == ExportFormat::CSV ? ResultFileKind::Csv
                                                                                 : ResultFileKind::Txt,
                    false, timing);
}

void apply_export_choice(CombinatorApp& app) {
    if (!app.export_choice_request) return;
    const ExportChoice choice = *app.export_choice_request;
    // Cleared before anything is applied, so one request is carried out once and not again on the
    // next call.
    app.export_choice_request.reset();
    ExportProfiles& profiles = app.export_profiles;
    const ExportProfiles before = profiles;
    if (choice.platform) profiles.selected = *choice.platform;
    if (choice.plain_file_type) profiles.plain().file_type = *choice.plain_file_type;
    // Compared with the copy taken above, so choosing what is already chosen writes no file. The
    // text format is checked separately below because it is stored with the settings, not with the
    // profiles.
    if (profiles.selected != before.selected || profiles.plain().file_type != before.plain().file_type)
        save_export_profiles(profiles);
    if (choice.text_format && *choice.text_format != app.settings.default_export_format) {
        app.settings.default_export_format = *choice.text_format;
        save_settings(app.settings);
    }
}

FileDialogRequest xlsx_dialog_request(const std::optional<std::string>& last_save_dir) {
    FileDialogRequest request;
    request.kind = DialogKind::Save;
    request.title = text::kResultsDialogTitle;
    request.filter_name = text::kXlsxFilter;
    request.filter_extension = "xlsx";
    request.proposed_name = fill_template(text::kResultsProposedName, {"xlsx"});
    if (last_save_dir && !last_save_dir->empty()) request.start_folder = *last_save_dir;
    return request;
}

void save_results_as(CombinatorApp& app, ResultFileKind kind, bool split_sheets, const ExportTiming& timing) {
    // Cleared ahead of the early return and the dialog, so the question about the sheets goes away
    // even when nothing is saved or the dialog is cancelled.
    app.xlsx_overflow_asked = false;
    if (app.results.empty() || export_busy(app)) return;
    // For a workbook this comes out as TXT and is not used; the Xlsx branches below never read it.
    const ExportFormat format = kind == ResultFileKind::Csv ? ExportFormat::CSV : ExportFormat::TXT;
    const DialogOutcome outcome =
        ask(app.desktop.dialogs, kind == ResultFileKind::Xlsx ? xlsx_dialog_request(app.settings.last_save_dir)
                                                              : results_dialog_request(format, app.settings.last_save_dir));
    switch (outcome.kind) {
    case DialogOutcome::Kind::Chosen:
        if (kind == ResultFileKind::Xlsx) {
            save_results_xlsx_to(app, outcome.path, split_sheets, timing);
        } else {
            // A one-off CSV (the answer to a workbook too big for one
            // sheet) leaves the chosen format as it is.
            const ExportFormat chosen = app.settings.default_export_format;
            app.settings.default_export_format = format;
            save_results_to(app, outcome.path, timing);
            app.settings.default_export_format = chosen;
        }
        break;
    case DialogOutcome::Kind::Cancelled: break;
    case DialogOutcome::Kind::Unavailable: post_status(app, missing_dialog_message(outcome), true); break;
    case DialogOutcome::Kind::Failed:
        post_status(app, fill_template(text::kSaveFailed, {outcome.message}), true);
        break;
    }
}

void save_results_to(CombinatorApp& app, const std::filesystem::path& path, const ExportTiming& timing) {
    if (app.results.empty() || export_busy(app)) return;
    const ExportFormat format = app.settings.default_export_format;
    const LineEnding ending = app.settings.line_ending;
    // The plain-text size, known without walking the list; a CSV file is a
    // header and a line ending per entry more (and quotes, rarely).
    std::uint64_t size = result_file_size(app.results, ExportFormat::TXT, ending);
    if (format == ExportFormat::CSV) size += 8 + line_ending_text(ending).size();
    // The size picks the thread here and, for the worker, is also the total that progress is
    // measured against.
    if (size <= timing.in_frame_bytes) {
        handle_export_outcome(app, write_result_file(path, app.results, format, ending));
        return;
    }
    const ResultList& results = app.results;  // unchanged until the outcome is collected
    // The path is captured by value because the work can outlive this call, and the caller's path
    // may be gone by then. Format and line ending are copies too, so later changes to the settings
    // do not reach a running write.
    start_export(app, ExportTask::SaveFile, size, timing.wait,
                 [path, &results, format, ending](std::atomic<std::uint64_t>& done) {
                     try {
                         return write_result_file(path, results, format, ending, &done);
                     } catch (const std::bad_alloc&) {
                         // The full sentence is built here because handle_export_outcome shows a
                         // failure's text unchanged.
                         return ExportOutcome{ExportOutcome::Kind::Failed,
                                              fill_template(text::kSaveFailed, {text::kOutOfMemory})};
                     }
                 });
}

void save_results_xlsx_to(CombinatorApp& app, const std::filesystem::path& path, bool split_sheets,
                          const ExportTiming& timing) {
    if (app.results.empty() || results_in_use(app)) return;
    // Progress counts rows here; a workbook is compressed as it is written,
    // so its bytes are not known ahead.
    const std::uint64_t rows = app.results.size();
    // The plain-text size serves only as a measure of the work, so the configured line ending does
    // not matter. The bound is an eighth of the usual one: 1,048,576 / 8 = 131,072 bytes by
    // default. A list of 200,000 bytes is thus written within the frame as TXT but on the worker
    // as a workbook.
    if (result_file_size(app.results, ExportFormat::TXT, LineEnding::LF) <= timing.in_frame_bytes / 8) {
        handle_export_outcome(app, write_results_xlsx(path, app.results, split_sheets));
        return;
    }
    const ResultList& results = app.results;  // unchanged until the outcome is collected
    // The total is in rows, so the writer's counter has to advance in rows as well for the
    // progress to make sense.
    start_export(app, ExportTask::SaveFile, rows, timing.wait,
                 [path, &results, split_sheets](std::atomic<std::uint64_t>& done) {
                     try {
                         return write_results_xlsx(path, results, split_sheets, &done);
                     } catch (const std::bad_alloc&) {
                         return ExportOutcome{ExportOutcome::Kind::Failed,
                                              fill_template(text::kSaveFailed, {text::kOutOfMemory})};
                     }
                 });
}

bool collect_export(CombinatorApp& app, std::chrono::milliseconds wait) {
    // A zero wait makes this a plain poll between frames. False means either that no worker was
    // ever needed or that its work has not finished; nothing is changed in both cases.
    if (!app.export_job || app.export_job->wait_for(wait) != BackgroundExport::State::Finished) return false;
    const ExportOutcome outcome = app.export_job->take();
    // The task recorded by start_export tells whose outcome this is. Settings and toasts are
    // touched here and not in the work itself, which keeps them off the worker thread.
    switch (app.export_task) {
    case ExportTask::Copy: post_copy_outcome(app, outcome); break;
    case ExportTask::SaveFile: handle_export_outcome(app, outcome); break;
    case ExportTask::CheckAds:
    case ExportTask::WriteAds: finish_ad_task(app, outcome); break;
    }
    return true;
}

void save_workspace_file(CombinatorApp& app) {
    // The dialog holds the frame, so the workspace written is the one the
    // user saw when asking to save; it is streamed from where it lives.
    const DialogOutcome outcome = ask(app.desktop.dialogs, workspace_request(DialogKind::Save));
    if (!chosen(app, outcome, text::kSaveFailed)) return;
    save_workspace_file_to(app, outcome.path);
}

void save_workspace_file_to(CombinatorApp& app, const std::filesystem::path& path) {
    // Only a failure is reported from here; a successful save posts no toast.
    const std::error_code error = save_workspace_document(path, app.workspace);
    if (error) post_status(app, fill_template(text::kSaveFailed, {error_description(error)}), true);
}

void load_workspace_file(CombinatorApp& app) {
    const DialogOutcome outcome = ask(app.desktop.dialogs, workspace_request(DialogKind::Open));
    if (chosen(app, outcome, text::kWorkspaceLoadFailed)) load_workspace_file_from(app, outcome.path);
}

void load_workspace_file_from(CombinatorApp& app, const std::filesystem::path& path) {
    std::error_code error;
    // Reading and parsing both finish before the app is touched, so a file that fails either step
    // leaves the current workspace as it was. The two failures differ in their reason: the
    // system's error here, not being a workspace file below.
    const std::optional<std::string> bytes = read_whole_file(path, error);
    if (!bytes) {
        post_status(app, fill_template(text::kWorkspaceLoadFailed, {error_description(error)}), true);
        return;
    }
    std::optional<SessionState> state = read_session_state(*bytes);
    if (!state) {
        post_status(app, fill_template(text::kWorkspaceLoadFailed, {text::kNotWorkspaceFile}), true);
        return;
    }
    // Built aside and swapped in whole through the editor, so the load is one change in its
    // history rather than many.
    Workspace loaded;
    loaded.options = app.workspace.options;  // the filters and length limits are not in the file
    apply_session_state(loaded, std::move(*state));
    app.editor.replace(app.workspace, std::move(loaded), edit_label::kLoadWorkspace);
    forget_tables_of_old_workspace(app);
    // Comes after the replacement, since it acts only if the editor has asked for the field to be
    // released. An active text field would otherwise keep its copy of the old workspace's text.
    release_text_field_if_asked(app);
    post_status(app, std::string(text::kWorkspaceLoaded), false);
}

}  // namespace kalvo
