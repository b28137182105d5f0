// Copy, result files and workspace files, with their toasts.
#include "app/file_actions.hpp"

#include <new>
#include <system_error>

#include "app/persistence/session.hpp"
#include "app/persistence/settings.hpp"
#include "core/text_template.hpp"
#include "platform/atomic_file.hpp"
#include "platform/clipboard.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

namespace {

namespace text = ui::text;

std::string_view extension_of(ExportFormat format) { return format == ExportFormat::CSV ? "csv" : "txt"; }
std::string_view filter_name_of(ExportFormat format) { return format == ExportFormat::CSV ? "CSV" : "TXT"; }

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
    if (kind == DialogKind::Save) request.proposed_name = text::kWorkspaceProposedName;
    return request;
}

// Shared by the two workspace dialogs: true when a path was chosen; posts
// the error toast (with `failure_template`) when the dialog could not open.
bool chosen(CombinatorApp& app, const DialogOutcome& outcome, std::string_view failure_template) {
    switch (outcome.kind) {
    case DialogOutcome::Kind::Chosen: return true;
    case DialogOutcome::Kind::Cancelled: return false;
    case DialogOutcome::Kind::Unavailable: post_status(app, missing_dialog_message(outcome), true); return false;
    case DialogOutcome::Kind::Failed:
        post_status(app, fill_template(failure_template, {outcome.message}), true);
        return false;
    }
    return false;
}

}  // namespace

void copy_results(CombinatorApp& app) {
    if (app.results.empty()) return;
    std::string failure;
    try {
        const std::string joined = clipboard_text(app.results, app.settings.line_ending);
        failure = app.desktop.clipboard != nullptr ? app.desktop.clipboard->set_text(joined)
                                                   : std::string(text::kNoClipboard);
    } catch (const std::bad_alloc&) {
        failure = text::kOutOfMemory;
    }
    if (failure.empty())
        post_status(app, std::string(text::kCopied), false);
    else
        post_status(app, fill_template(text::kCopyFailed, {failure}), true);
}

FileDialogRequest results_dialog_request(ExportFormat format, const std::optional<std::string>& last_save_dir) {
    FileDialogRequest request;
    request.kind = DialogKind::Save;
    request.title = text::kResultsDialogTitle;
    request.filter_name = filter_name_of(format);
    request.filter_extension = extension_of(format);
    request.proposed_name = fill_template(text::kResultsProposedName, {extension_of(format)});
    if (last_save_dir && !last_save_dir->empty()) request.start_folder = *last_save_dir;
    return request;
}

ExportOutcome export_results(const ResultList& results, ExportFormat format, LineEnding ending,
                             const std::optional<std::string>& last_save_dir, FileDialogs* dialogs) {
    const DialogOutcome outcome = ask(dialogs, results_dialog_request(format, last_save_dir));
    switch (outcome.kind) {
    case DialogOutcome::Kind::Chosen: return write_result_file(outcome.path, results, format, ending);
    case DialogOutcome::Kind::Cancelled: return {ExportOutcome::Kind::Cancelled, {}};
    case DialogOutcome::Kind::Unavailable: return {ExportOutcome::Kind::Failed, missing_dialog_message(outcome)};
    case DialogOutcome::Kind::Failed:
        return {ExportOutcome::Kind::Failed, fill_template(text::kSaveFailed, {outcome.message})};
    }
    return {ExportOutcome::Kind::Cancelled, {}};
}

void handle_export_outcome(CombinatorApp& app, const ExportOutcome& outcome) {
    switch (outcome.kind) {
    case ExportOutcome::Kind::Saved:
        app.settings.last_save_dir = outcome.text;
        save_settings(app.settings);  // a failed write is not reported; the folder stays in memory
        post_status(app, std::string(text::kSaved), false);
        break;
    case ExportOutcome::Kind::Failed: post_status(app, outcome.text, true); break;
    case ExportOutcome::Kind::Cancelled: break;
    }
}

void save_results(CombinatorApp& app) {
    if (app.results.empty()) return;
    handle_export_outcome(app, export_results(app.results, app.settings.default_export_format,
                                              app.settings.line_ending, app.settings.last_save_dir,
                                              app.desktop.dialogs));
}

void save_results_to(CombinatorApp& app, const std::filesystem::path& path) {
    if (app.results.empty()) return;
    handle_export_outcome(
        app, write_result_file(path, app.results, app.settings.default_export_format, app.settings.line_ending));
}

void save_workspace_file(CombinatorApp& app) {
    // The copy is taken before the dialog, as the user saw the workspace.
    const SessionState state = session_state_of(app.workspace);
    const DialogOutcome outcome = ask(app.desktop.dialogs, workspace_request(DialogKind::Save));
    if (!chosen(app, outcome, text::kSaveFailed)) return;
    const std::error_code error = write_file_atomically(outcome.path, write_session_state(state));
    if (error) post_status(app, fill_template(text::kSaveFailed, {error_description(error)}), true);
}

void save_workspace_file_to(CombinatorApp& app, const std::filesystem::path& path) {
    const std::error_code error = write_file_atomically(path, write_session_state(session_state_of(app.workspace)));
    if (error) post_status(app, fill_template(text::kSaveFailed, {error_description(error)}), true);
}

void load_workspace_file(CombinatorApp& app) {
    const DialogOutcome outcome = ask(app.desktop.dialogs, workspace_request(DialogKind::Open));
    if (chosen(app, outcome, text::kWorkspaceLoadFailed)) load_workspace_file_from(app, outcome.path);
}

void load_workspace_file_from(CombinatorApp& app, const std::filesystem::path& path) {
    std::error_code error;
    const std::optional<std::string> bytes = read_whole_file(path, error);
    if (!bytes) {
        post_status(app, fill_template(text::kWorkspaceLoadFailed, {error_description(error)}), true);
        return;
    }
    const std::optional<SessionState> state = read_session_state(*bytes);
    if (!state) {
        post_status(app, fill_template(text::kWorkspaceLoadFailed, {text::kNotWorkspaceFile}), true);
        return;
    }
    apply_session_state(app.workspace, *state);
    post_status(app, std::string(text::kWorkspaceLoaded), false);
}

}  // namespace kalvo
