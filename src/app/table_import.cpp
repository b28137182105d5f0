// Offers of spreadsheet tables and carrying them out.
#include "app/table_import.hpp"

#include <algorithm>
#include <optional>

#include "app/edit_commands.hpp"
#include "core/combinator/engine.hpp"
#include "core/editing/edit_labels.hpp"
#include "core/text_template.hpp"
#include "platform/file_dialog.hpp"
#include "platform/utf8_path.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/table_offer_text.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

namespace {

namespace text = ui::text;

std::string display_name(const std::filesystem::path& path) { return path_to_utf8(path.filename()); }

// The job in `slot` once its worker has ended (waiting up to `wait`),
// taken out of the slot.
template <typename Job>
std::optional<Job> take_finished(std::optional<Job>& slot, std::chrono::milliseconds wait) {
    if (!slot || slot->result.wait_for(wait) != std::future_status::ready) return std::nullopt;
    std::optional<Job> job = std::move(slot);
    slot.reset();
    return job;
}
using ui::split_groups_text;

// On the worker: the split and what the window's caches need to know of
// each new text. The table, taken by value, is freed here too rather than
// on the window's thread (a million cells took 13 ms there).
PlannedSplit plan_split(Table table, const TableSplitOptions& options, std::atomic<std::size_t>* cells_done) {
    PlannedSplit planned;
    planned.fill = plan_table_split(table, options, cells_done);
    for (const GroupFill& group : planned.fill.groups) {
        planned.counted.push_back(GroupTextCounts::count(group.lines));
        planned.scanned.push_back(ui::text::scan_text(group.lines));  // no copy of the lines
    }
    return planned;
}

// The revisions of the groups a split lands in, before it lands: the
// texts its lines are appended to. None for a group whose paste the split
// takes back first (its text before is then another one).
std::vector<std::uint64_t> texts_split_into(const CombinatorApp& app, std::size_t first, std::size_t count,
                                            std::optional<std::size_t> unpasted) {
    std::vector<std::uint64_t> revisions(count, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (first + i != unpasted) revisions[i] = app.editor.text_revision(app.workspace, first + i);
    return revisions;
}

// After the split has landed: the caches take what the worker found
// instead of passing over the new texts in the next frame.
void adopt_split_texts(CombinatorApp& app, std::size_t first, PlannedSplit& planned,
                       const std::vector<std::uint64_t>& appended_to) {
    for (std::size_t i = 0; i < planned.counted.size() && first + i < app.workspace.groups.size(); ++i) {
        if (planned.counted[i].size == 0) continue;
        const std::string& text = app.workspace.groups[first + i].text;
        const std::uint64_t revision = app.editor.text_revision(app.workspace, first + i);
        app.group_counts.adopt(first + i, text, std::move(planned.counted[i]), revision);
        ui::adopt_group_text_in_context(first + i, text, std::move(planned.scanned[i]), revision, appended_to[i]);
    }
}

}  // namespace

void offer_pasted_table(CombinatorApp& app, std::size_t group, std::string_view pasted, std::string before,
                        std::string after) {
    if (pasted.find('\t') == std::string_view::npos) return;  // a single column pastes as it always did
    Table table = parse_delimited(pasted, '\t');
    if (table.column_count() < 2) return;
    TableOffer offer;
    offer.source = TableOffer::Source::Paste;
    offer.table = std::move(table);
    offer.options.target = group;
    offer.pasted = std::string(pasted);
    // The group's text before and after the paste. Accepting or pasting plainly compares the group
    // with one of them to tell whether it still stands as expected.
    offer.text_before = std::move(before);
    offer.text_after = std::move(after);
    app.table_offer = std::move(offer);
}

void import_table(CombinatorApp& app) {
    // Checked before the dialog opens, so the user is not asked for a file that import_table_from
    // would then ignore.
    if (app.table_import) return;
    FileDialogRequest request;
    request.kind = DialogKind::Open;
    request.title = text::kImportDialogTitle;
    request.filter_name = text::kImportFilter;
    request.filter_extension = "xlsx";
    request.more_extensions = {"csv", "tsv", "txt"};
    // Without a dialog service the outcome is built as Unavailable with an empty message, so it
    // takes the same status path as a dialog that reports this itself.
    const DialogOutcome outcome = app.desktop.dialogs != nullptr
                                      ? app.desktop.dialogs->show(request)
                                      : DialogOutcome{DialogOutcome::Kind::Unavailable, {}, {}};
    switch (outcome.kind) {
    case DialogOutcome::Kind::Chosen: import_table_from(app, outcome.path); break;
    case DialogOutcome::Kind::Cancelled: break;
    case DialogOutcome::Kind::Unavailable:
        post_status(app, fill_template(text::kDialogMissing, {outcome.message}), true);
        break;
    case DialogOutcome::Kind::Failed:
        post_status(app, fill_template(text::kImportFailed, {outcome.message}), true);
        break;
    }
}

void import_table_from(CombinatorApp& app, const std::filesystem::path& path, std::size_t target, std::size_t sheet) {
    if (app.table_import) return;
    TableImportJob job;
    job.path = path;
    job.options.target = target;
    // Copying the options also replaces the target set above, so for the file already on offer the
    // offer's target wins over the argument.
    if (app.table_offer && app.table_offer->source == TableOffer::Source::File && app.table_offer->path == path)
        job.options = app.table_offer->options;  // another sheet of the same file keeps the choices
    // Path and sheet are captured by value, so the worker touches nothing in `app`. The future
    // comes from std::async, so destroying it unfinished would block until the worker ends.
    job.result = std::async(std::launch::async, [path, sheet] { return import_table_file(path, sheet); });
    app.table_import = std::move(job);
}

bool collect_table_import(CombinatorApp& app, std::chrono::milliseconds wait) {
    std::optional<TableImportJob> job = take_finished(app.table_import, wait);
    if (!job) return false;
    ImportedTable imported = job->result.get();
    if (imported.problem != ImportProblem::None || imported.table.cell_count == 0) {
        post_status(app, import_problem_message(imported), true);
        return true;
    }
    TableOffer offer;
    offer.source = TableOffer::Source::File;
    offer.table = std::move(imported.table);
    offer.options = job->options;
    offer.file_name = display_name(job->path);
    offer.path = job->path;
    offer.sheet_names = std::move(imported.sheet_names);
    offer.sheet = imported.sheet;
    app.table_offer = std::move(offer);
    return true;
}

void choose_offer_sheet(CombinatorApp& app, std::size_t sheet) {
    if (!app.table_offer || app.table_offer->source != TableOffer::Source::File) return;
    if (sheet == app.table_offer->sheet) return;
    // The current offer remains until the new sheet has been collected.
    import_table_from(app, app.table_offer->path, app.table_offer->options.target, sheet);
}

void accept_table_offer(CombinatorApp& app) {
    if (!app.table_offer || app.table_split) return;
    TableOffer offer = std::move(*app.table_offer);
    app.table_offer.reset();
    TableSplitJob job;
    job.cells = offer.table.cell_count;
    job.columns = offer.table.column_count();
    job.target = std::min(offer.options.target, app.workspace.groups.size());
    job.pasted = offer.source == TableOffer::Source::Paste;
    job.text_before = std::move(offer.text_before);
    job.text_after = std::move(offer.text_after);
    offer.options.target = job.target;
    job.result = std::async(std::launch::async,
                            [table = std::move(offer.table), options = offer.options, done = job.cells_done]() mutable {
                                return plan_split(std::move(table), options, done.get());
                            });
    app.table_split = std::move(job);
}

bool collect_table_split(CombinatorApp& app, std::chrono::milliseconds wait) {
    std::optional<TableSplitJob> finished = take_finished(app.table_split, wait);
    if (!finished) return false;
    TableSplitJob& job = *finished;
    PlannedSplit planned = job.result.get();
    if (job.abandoned) return true;
    const std::size_t first = std::min(planned.fill.first, app.workspace.groups.size());
    // The plain paste comes out again unless the text was edited since.
    const WorkspaceEditor::PastedText paste{job.target, job.text_before, job.text_after};
    const std::vector<std::uint64_t> appended_to =
        texts_split_into(app, first, planned.counted.size(), job.pasted ? std::optional(job.target) : std::nullopt);
    app.editor.fill_groups(app.workspace, std::move(planned.fill), edit_label::kSplitTable,
                           job.pasted ? &paste : nullptr);
    adopt_split_texts(app, first, planned, appended_to);
    // Before any keyword area is drawn again with the texts it held.
    release_text_field_if_asked(app);
    post_status(app, fill_template(text::kSplitDone, {split_groups_text(job.target, job.columns)}), false);
    return true;
}

void paste_offer_plainly(CombinatorApp& app) {
    if (!app.table_offer) return;
    TableOffer offer = std::move(*app.table_offer);
    app.table_offer.reset();
    if (offer.source != TableOffer::Source::Paste) return;
    if (offer.options.target >= app.workspace.groups.size()) return;  // the group is gone
    const std::string& text = app.workspace.groups[offer.options.target].text;
    // Through the edit layer, so that Ctrl+Z can take the paste back again.
    if (text == offer.text_before)
        app.editor.splice_text(app.workspace, group_text(offer.options.target), 0, text.size(), offer.text_after,
                               edit_time(app));
}

// Touches no group, so whatever text the paste left there stays.
void dismiss_table_offer(CombinatorApp& app) { app.table_offer.reset(); }

void forget_tables_of_old_workspace(CombinatorApp& app) {
    app.table_offer.reset();
    if (app.table_split) app.table_split->abandoned = true;
}

std::string import_problem_message(const ImportedTable& imported) {
    std::string_view reason;
    switch (imported.problem) {
    // Reached from collect_table_import when reading succeeded but found no cells.
    case ImportProblem::None: reason = text::kImportEmpty; break;
    // Returns directly because the reason is the import's own detail; the other cases choose a
    // fixed text and share the final return.
    case ImportProblem::Unreadable: return fill_template(text::kImportFailed, {imported.detail});
    case ImportProblem::FileTooLarge: reason = text::kImportFileTooLarge; break;
    case ImportProblem::TableTooLarge: reason = text::kImportTableTooLarge; break;
    case ImportProblem::ZipBomb: reason = text::kImportZipBomb; break;
    case ImportProblem::NotXlsx: reason = text::kImportNotXlsx; break;
    case ImportProblem::NoSuchSheet: reason = text::kImportNoSheet; break;
    case ImportProblem::UnknownEncoding: reason = text::kImportEncoding; break;
    case ImportProblem::UnknownType: reason = text::kImportType; break;
    case ImportProblem::XlsxUnavailable: reason = text::kImportNoXlsx; break;
    }
    return fill_template(text::kImportFailed, {reason});
}

}  // namespace kalvo
