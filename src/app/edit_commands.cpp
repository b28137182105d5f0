// Reset, undo and redo through the edit layer, and the field release.
#include "app/edit_commands.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/table_import.hpp"
#include "core/combinator/engine.hpp"
#include "core/editing/edit_labels.hpp"
#include "core/text_template.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

void new_work(CombinatorApp& app) {
    if (results_in_use(app)) return;  // the shown results are being copied or written
    // A run of the old workspace must not fill the reset one's results.
    if (app.run_job) app.run_job->cancel();
    Workspace fresh;
    fresh.options = app.workspace.options;  // duplicate removal and sorting stay as they are
    reset_workspace(fresh, app.results, app.elapsed_ms, app.custom_separator_mode, app.settings.default_group_count,
                    app.settings.default_separator);
    app.editor.replace(app.workspace, std::move(fresh), edit_label::kNewWork);
    forget_tables_of_old_workspace(app);
    release_text_field_if_asked(app);
}

void undo_edit(CombinatorApp& app) {
    if (const std::optional<std::string> label = app.editor.undo(app.workspace))
        post_status(app, fill_template(ui::text::kUndone, {*label}), false);
    else
        post_status(app, std::string(ui::text::kNothingToUndo), false);
    release_text_field_if_asked(app);
}

void redo_edit(CombinatorApp& app) {
    if (const std::optional<std::string> label = app.editor.redo(app.workspace))
        post_status(app, fill_template(ui::text::kRedone, {*label}), false);
    else
        post_status(app, std::string(ui::text::kNothingToRedo), false);
    release_text_field_if_asked(app);
}

void release_text_field_if_asked(CombinatorApp& app) {
    if (!app.editor.take_field_release()) return;
    // The keyword areas' cursors and own undo belong to the replaced texts.
    app.keyword_areas.reload();
    if (ImGui::GetCurrentContext() == nullptr) return;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Whatever holds the keyboard or the mouse lets go: a text field, a
    // keyword area (not one of ImGui's fields) or a drag of a number.
    if (g.ActiveId != 0) ImGui::ClearActiveID();
    // Not reused when the field is clicked again: its undo records and its
    // copy of the text belong to the text that was replaced.
    g.InputTextState.ID = 0;
}

}  // namespace kalvo
