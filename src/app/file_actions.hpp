// The user's file and clipboard operations: copying the results, saving
// them as a TXT or CSV file, and saving and loading workspace files. Each
// flow that asks for a path has a form taking the path directly, which the
// dialog form, dropped files, the command line and the tests share.
// Every outcome the user should know of becomes a status toast.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/combinator_app.hpp"
#include "core/export/result_text.hpp"
#include "platform/file_dialog.hpp"

namespace kalvo {

// Joins the results with the configured line ending and puts them on the
// clipboard; posts the success or failure toast. Nothing with no results.
void copy_results(CombinatorApp& app);

// The save dialog for results: title, one filter and the proposed name of
// the format, starting in `last_save_dir` when set.
FileDialogRequest results_dialog_request(ExportFormat format, const std::optional<std::string>& last_save_dir);

// Asks for a path and writes the result file. A dialog that does not exist
// or breaks gives Failed with the message to show.
ExportOutcome export_results(const ResultList& results, ExportFormat format, LineEnding ending,
                             const std::optional<std::string>& last_save_dir, FileDialogs* dialogs);

// Saved: last_save_dir stored, settings written at once, success toast.
// Failed: error toast. Cancelled: nothing.
void handle_export_outcome(CombinatorApp& app, const ExportOutcome& outcome);

// export_results with the app's settings and handle_export_outcome;
// nothing at all with no results.
void save_results(CombinatorApp& app);
void save_results_to(CombinatorApp& app, const std::filesystem::path& path);

void save_workspace_file(CombinatorApp& app);
void save_workspace_file_to(CombinatorApp& app, const std::filesystem::path& path);
void load_workspace_file(CombinatorApp& app);
void load_workspace_file_from(CombinatorApp& app, const std::filesystem::path& path);

}  // namespace kalvo
