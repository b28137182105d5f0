// Check, review and write of the ad-platform export, with the export
// worker and its progress row.
#include "app/ad_export_flow.hpp"

#include <new>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "platform/utf8_path.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {
namespace {

namespace text = ui::text;
using Stage = AdExportWindow::Stage;

}  // namespace

// Carries the ad export through its stages, from Closed to Checking, Review, Writing and back to
// Review or Closed. Each function first tests the stage, so a call at the wrong moment changes
// nothing. The two long steps run on the export worker and leave their result in a shared slot,
// which finish_ad_task takes and turns into the next stage. The worker reads the results and the
// plan by reference, so both must stay unchanged until that happens. Choosing files and posting
// toasts happen outside the worker's tasks.
void start_ad_check(CombinatorApp& app, const ExportTiming& timing) {
    AdExportWindow& ad = app.ad_export;
    if (app.results.empty() || !app.results_workspace || (app.export_job && app.export_job->busy())) return;
    if (ad.stage != Stage::Closed && ad.stage != Stage::Review) return;
    // A check may start again from Review, so the old plan, failure and stale mark go first and
    // cannot be taken for the new outcome.
    ad.plan.reset();
    ad.failure.clear();
    ad.stale = false;
    ad.stage = Stage::Checking;
    ad.open_panel = true;  // the panel shows the check's progress, then its outcome
    auto slot = std::make_shared<PrepareOutcome>();
    ad.checked = slot;
    const ResultList& results = app.results;  // unchanged while the stage is not Closed
    // Only the results are captured by reference. The workspace pointer is shared and the profile
    // copied, so edits made in the panel meanwhile do not reach the running check.
    start_export(app, ExportTask::CheckAds, results.size(), timing.wait,
                 [slot, &results, workspace = app.results_workspace,
                  profile = app.export_profiles.current()](std::atomic<std::uint64_t>& done) {
                     try {
                         *slot = prepare_ad_export(results, *workspace, profile, &done);
                     } catch (const std::bad_alloc&) {
                         // The slot then holds a reason and no plan, which Review shows as a
                         // failed check.
                         slot->failure = std::string(text::kOutOfMemory);
                     }
                     // Saved is returned even after a failed check: finish_ad_task ignores the
                     // outcome for this task and reads the slot.
                     return ExportOutcome{ExportOutcome::Kind::Saved, {}};
                 });
}

FileDialogRequest ad_files_dialog_request(const ExportProfile& profile, const std::optional<std::string>& last_save_dir) {
    FileDialogRequest request;
    request.kind = DialogKind::Save;
    request.title = text::kAdDialogTitle;
    request.filter_name = "CSV";
    request.filter_extension = "csv";
    request.proposed_name = "keywords_" + std::string(rules_of(profile.platform).cli_name) + ".csv";
    if (last_save_dir && !last_save_dir->empty()) request.start_folder = *last_save_dir;
    return request;
}

// The stage stays Review while the dialog is shown, and write_ad_files_to tests it again before
// anything is written.
void write_ad_files(CombinatorApp& app, const ExportTiming& timing) {
    if (app.ad_export.stage != Stage::Review || !app.ad_export.plan) return;
    if (app.desktop.dialogs == nullptr) {
        post_status(app, fill_template(text::kDialogMissing, {""}), true);
        return;
    }
    const DialogOutcome outcome =
        app.desktop.dialogs->show(ad_files_dialog_request(app.ad_export.plan->profile, app.settings.last_save_dir));
    switch (outcome.kind) {
    case DialogOutcome::Kind::Chosen: write_ad_files_to(app, outcome.path, timing); break;
    // Cancelling posts no toast and leaves the plan in Review, so saving can be tried again.
    case DialogOutcome::Kind::Cancelled: break;
    case DialogOutcome::Kind::Unavailable:
        post_status(app, fill_template(text::kDialogMissing, {outcome.message}), true);
        break;
    case DialogOutcome::Kind::Failed:
        post_status(app, fill_template(text::kSaveFailed, {outcome.message}), true);
        break;
    }
}

void write_ad_files_to(CombinatorApp& app, const std::filesystem::path& path, const ExportTiming& timing) {
    AdExportWindow& ad = app.ad_export;
    if (ad.stage != Stage::Review || !ad.plan || (app.export_job && app.export_job->busy())) return;
    // Drop or keep is read as the panel shows it now.
    ad.plan->profile.keep_invalid = app.export_profiles.current().keep_invalid;
    ad.stage = Stage::Writing;
    auto slot = std::make_shared<AdWriteOutcome>();
    ad.written = slot;
    // The reference holds because neither start_ad_check nor close_ad_export drops the plan while
    // the stage is Writing.
    const AdExportPlan& plan = *ad.plan;  // kept until the outcome is taken
    start_export(app, ExportTask::WriteAds, plan.order.size(), timing.wait,
                 [slot, &plan, path](std::atomic<std::uint64_t>& done) {
                     try {
                         *slot = write_ad_export(plan, path, &done);
                     } catch (const std::bad_alloc&) {
                         slot->ok = false;
                         slot->failure = fill_template(text::kSaveFailed, {text::kOutOfMemory});
                     }
                     if (!slot->ok) return ExportOutcome{ExportOutcome::Kind::Failed, slot->failure};
                     const auto folder = path.parent_path();
                     // A bare name such as "a.csv" has no parent folder to report, so the outcome
                     // is Cancelled although the files were written; "out/a.csv" reports "out".
                     // Success is judged by the slot's ok, not by this kind.
                     if (folder.empty()) return ExportOutcome{ExportOutcome::Kind::Cancelled, {}};
                     return ExportOutcome{ExportOutcome::Kind::Saved, path_to_utf8(folder)};
                 });
}

void open_ad_template(CombinatorApp& app) {
    if (app.desktop.dialogs == nullptr) return;
    FileDialogRequest request;
    request.kind = DialogKind::Open;
    request.title = text::kTemplateDialogTitle;
    request.filter_name = "CSV";
    request.filter_extension = "csv";
    const DialogOutcome outcome = app.desktop.dialogs->show(request);
    if (outcome.kind != DialogOutcome::Kind::Chosen) return;
    std::string failure;
    auto t = read_csv_template(outcome.path, failure);
    if (!t) {
        post_status(app, failure, true);
        return;
    }
    // Reached only after the template was read, so a file that fails leaves the earlier choice and
    // preview in place.
    app.export_profiles.current().template_choice = {path_to_utf8(outcome.path), 0, std::nullopt, std::nullopt};
    app.ad_export.template_preview = std::move(t);
}

void close_ad_export(CombinatorApp& app) {
    AdExportWindow& ad = app.ad_export;
    if (ad.stage == Stage::Checking || ad.stage == Stage::Writing) return;  // the worker reads the plan
    // Closed also lets the results change again, since results_in_use counts every other stage as
    // a reader.
    ad.stage = Stage::Closed;
    ad.plan.reset();
    ad.failure.clear();
    ad.template_preview.reset();
    save_export_profiles(app.export_profiles);  // a failed write is not reported; the choices stay in memory
}

// Expects the slot of the task named by export_task to be set; it is emptied here, so each result
// is taken once.
void finish_ad_task(CombinatorApp& app, const ExportOutcome& outcome) {
    AdExportWindow& ad = app.ad_export;
    if (app.export_task == ExportTask::CheckAds) {
        PrepareOutcome checked = std::move(*ad.checked);
        ad.checked.reset();
        ad.plan = std::move(checked.plan);
        ad.failure = std::move(checked.failure);
        ad.stage = Stage::Review;
        ad.open_panel = true;
        return;
    }
    const AdWriteOutcome written = std::move(*ad.written);
    ad.written.reset();
    // Must come before close_ad_export, which returns at once while the stage is Writing.
    ad.stage = Stage::Review;
    handle_export_outcome(app, outcome);
    if (!written.ok) return;  // the panel stays for another try
    // Posted after handle_export_outcome, so with several files this count replaces any toast set
    // there.
    if (written.files.size() > 1)
        post_status(app, fill_template(text::kAdFilesSaved, {format_with_commas(written.files.size())}), false);
    close_ad_export(app);
}

}  // namespace kalvo
