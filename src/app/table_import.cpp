// Offers of spreadsheet tables and carrying them out.
#include "app/table_import.hpp"

#include <algorithm>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "platform/file_dialog.hpp"
#include "platform/utf8_path.hpp"
#include "ui/main_view/table_offer_text.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

namespace {

namespace text = ui::text;

using ui::split_groups_text;

std::string display_name(const std::filesystem::path& path) { return path_to_utf8(path.filename()); }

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
    offer.text_before = std::move(before);
    offer.text_after = std::move(after);
    app.table_offer = std::move(offer);
}

void import_table(CombinatorApp& app) {
    if (app.table_import) return;
    FileDialogRequest request;
    request.kind = DialogKind::Open;
    request.title = text::kImportDialogTitle;
    request.filter_name = text::kImportFilter;
    request.filter_extension = "xlsx";
    request.more_extensions = {"csv", "tsv", "txt"};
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
    if (app.table_offer && app.table_offer->source == TableOffer::Source::File && app.table_offer->path == path)
        job.options = app.table_offer->options;  // another sheet of the same file keeps the choices
    job.result = std::async(std::launch::async, [path, sheet] { return import_table_file(path, sheet); });
    app.table_import = std::move(job);
}

bool collect_table_import(CombinatorApp& app, std::chrono::milliseconds wait) {
    if (!app.table_import || app.table_import->result.wait_for(wait) != std::future_status::ready) return false;
    TableImportJob job = std::move(*app.table_import);
    app.table_import.reset();
    ImportedTable imported = job.result.get();
    if (imported.problem != ImportProblem::None || imported.table.cell_count == 0) {
        post_status(app, import_problem_message(imported), true);
        return true;
    }
    TableOffer offer;
    offer.source = TableOffer::Source::File;
    offer.table = std::move(imported.table);
    offer.options = job.options;
    offer.file_name = display_name(job.path);
    offer.path = job.path;
    offer.sheet_names = std::move(imported.sheet_names);
    offer.sheet = imported.sheet;
    app.table_offer = std::move(offer);
    return true;
}

void choose_offer_sheet(CombinatorApp& app, std::size_t sheet) {
    if (!app.table_offer || app.table_offer->source != TableOffer::Source::File) return;
    if (sheet == app.table_offer->sheet) return;
    import_table_from(app, app.table_offer->path, app.table_offer->options.target, sheet);
}

void accept_table_offer(CombinatorApp& app) {
    if (!app.table_offer) return;
    TableOffer offer = std::move(*app.table_offer);
    app.table_offer.reset();
    Workspace& workspace = app.workspace;
    const std::size_t target = std::min(offer.options.target, workspace.groups.size());
    // The plain paste comes out again unless the text was edited since.
    if (offer.source == TableOffer::Source::Paste && target < workspace.groups.size() &&
        workspace.groups[target].text == offer.text_after)
        workspace.groups[target].text = std::move(offer.text_before);
    offer.options.target = target;
    const GroupsChange change = plan_table_split(workspace, offer.table, offer.options);
    apply_groups_change(workspace, change);
    post_status(app, fill_template(text::kSplitDone, {split_groups_text(target, offer.table.column_count())}), false);
}

void paste_offer_plainly(CombinatorApp& app) {
    if (!app.table_offer) return;
    TableOffer offer = std::move(*app.table_offer);
    app.table_offer.reset();
    if (offer.source != TableOffer::Source::Paste) return;
    if (offer.options.target >= app.workspace.groups.size()) return;  // the group is gone
    std::string& text = app.workspace.groups[offer.options.target].text;
    if (text == offer.text_before) text = std::move(offer.text_after);
}

void dismiss_table_offer(CombinatorApp& app) { app.table_offer.reset(); }

std::string import_problem_message(const ImportedTable& imported) {
    std::string_view reason;
    switch (imported.problem) {
    case ImportProblem::None: reason = text::kImportEmpty; break;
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
