// The window's export for the ad platforms: when "내보내기 형식" names a
// platform, saving results first checks them on the export worker, then
// the validation panel shows what the platform would refuse, and only the
// panel's save button asks for the file and writes it (on the worker too).
// Everything here runs on the window's thread; the work itself is
// prepare_ad_export / write_ad_export, the same calls kalvo-combine makes.
#pragma once

#include <chrono>
#include <filesystem>

#include "app/combinator_app.hpp"
#include "app/file_actions.hpp"

namespace kalvo {

// Starts the check of the shown results for the selected profile; the
// panel opens when it has ended. Nothing with no results or while another
// export works.
void start_ad_check(CombinatorApp& app, const ExportTiming& timing = {});
// The save dialog for the checked plan, then write_ad_files_to.
void write_ad_files(CombinatorApp& app, const ExportTiming& timing = {});
void write_ad_files_to(CombinatorApp& app, const std::filesystem::path& path, const ExportTiming& timing = {});
// The open dialog for a platform's CSV template; the chosen file's columns
// become the profile's template, or its problem an error toast.
void open_ad_template(CombinatorApp& app);
// Leaves the panel and forgets the plan; the profiles file is written.
void close_ad_export(CombinatorApp& app);

// Called by collect_export for the two ad tasks: takes the worker's result.
void finish_ad_task(CombinatorApp& app, const ExportOutcome& outcome);

// The proposed file name: "keywords_google-ads.csv".
FileDialogRequest ad_files_dialog_request(const ExportProfile& profile, const std::optional<std::string>& last_save_dir);

}  // namespace kalvo
