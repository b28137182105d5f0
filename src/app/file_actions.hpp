// The user's file and clipboard operations: copying the results, saving
// them as a TXT or CSV file, and saving and loading workspace files. Each
// flow that asks for a path has a form taking the path directly, which the
// dialog form, dropped files, the command line and the tests share.
// Every outcome the user should know of becomes a status toast.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "app/combinator_app.hpp"
#include "core/export/result_text.hpp"
#include "platform/file_dialog.hpp"

namespace kalvo {

// When a copy or result file is made within the frame that asked for it:
// texts up to `in_frame_bytes` are made right there (as fast as starting a
// worker); bigger ones on a worker thread, which the frame waits for up to
// `wait` so a list a little too big still shows its toast in that frame.
struct ExportTiming {
    std::size_t in_frame_bytes = std::size_t{1} << 20;
    std::chrono::milliseconds wait{8};
    // The largest text a copy puts on the clipboard. Above it the copy is
    // refused before it starts, with a toast pointing to the file save: the
    // programs a user pastes into give up on such texts long before the
    // clipboard does, and the copy alone would take a minute.
    std::uint64_t clipboard_limit_bytes = std::uint64_t{256} << 20;
};

// Joins the results with the configured line ending and puts them on the
// clipboard, streamed block by block; posts the success or failure toast.
// Nothing with no results, nor while another copy or file write works.
void copy_results(CombinatorApp& app, const ExportTiming& timing = {});
// The same for entries [begin, end) joined with line feeds (a selection
// in the results box).
void copy_result_lines(CombinatorApp& app, std::size_t begin, std::size_t end, const ExportTiming& timing = {});

// "123 MB": a byte count as the toasts show it.
std::string format_megabytes(std::uint64_t bytes);

// The save dialog for results: title, one filter and the proposed name of
// the format, starting in `last_save_dir` when set.
FileDialogRequest results_dialog_request(ExportFormat format, const std::optional<std::string>& last_save_dir);

// Saved: last_save_dir stored, settings written at once, success toast.
// Failed: error toast. Cancelled: nothing.
void handle_export_outcome(CombinatorApp& app, const ExportOutcome& outcome);

// The save dialog, then the file written with the app's settings and
// handle_export_outcome; nothing at all with no results, nor while another
// copy or file write works. With an ad platform chosen in "내보내기 형식"
// it starts that export's check instead (ad_export_flow.hpp).
// With XLSX chosen for the plain list and more results
// than one sheet holds, no dialog yet: the results card asks first
// (xlsx_overflow_asked), then save_results_as follows the answer.
void save_results(CombinatorApp& app, const ExportTiming& timing = {});
// TXT or CSV as the settings say.
void save_results_to(CombinatorApp& app, const std::filesystem::path& path, const ExportTiming& timing = {});

// Starts `work` on the export worker for `task` and gives it up to `wait`
// to end within this frame.
void start_export(CombinatorApp& app, ExportTask task, std::uint64_t total_bytes, std::chrono::milliseconds wait,
                  BackgroundExport::Work work);
// The save dialog for an XLSX workbook.
FileDialogRequest xlsx_dialog_request(const std::optional<std::string>& last_save_dir);
enum class ResultFileKind : std::uint8_t { Txt, Csv, Xlsx };
// The dialog and file for `kind`, whatever the settings say; an XLSX file
// of more results than a sheet holds continues on further sheets when
// `split_sheets` is set, and is refused otherwise.
void save_results_as(CombinatorApp& app, ResultFileKind kind, bool split_sheets, const ExportTiming& timing = {});
void save_results_xlsx_to(CombinatorApp& app, const std::filesystem::path& path, bool split_sheets,
                          const ExportTiming& timing = {});

// Stores the choice a view asked for (app.export_choice_request) and
// writes the files that keep it; a failed write is not reported (the
// choice holds for this session). Nothing without a request.
void apply_export_choice(CombinatorApp& app);

// Between frames: the outcome of a copy or file write that has ended on
// its worker (waiting up to `wait`), with its toast and, for a saved file,
// the folder stored. True when one ended.
bool collect_export(CombinatorApp& app, std::chrono::milliseconds wait = std::chrono::milliseconds{0});

void save_workspace_file(CombinatorApp& app);
void save_workspace_file_to(CombinatorApp& app, const std::filesystem::path& path);
void load_workspace_file(CombinatorApp& app);
void load_workspace_file_from(CombinatorApp& app, const std::filesystem::path& path);

}  // namespace kalvo
