// The action dispatcher.
#include "app/perform_action.hpp"

#include <imgui.h>

#include "app/edit_commands.hpp"
#include "app/file_actions.hpp"

namespace kalvo {

namespace {

// While a modal dialog was open the window saw no key releases (they went
// to the dialog) and the next frame's time step spans the whole wait: the
// held Ctrl and S would read as an auto-repeat and open the dialog again.
void forget_held_keys() {
    if (ImGui::GetCurrentContext() != nullptr) ImGui::GetIO().ClearInputKeys();
}

}  // namespace

void perform_action(CombinatorApp& app, ActionId action) {
    switch (action) {
    case ActionId::Run: app.run_requested = true; break;
    case ActionId::SaveResults:
        if (app.results.empty()) return;  // no dialog, no message
        save_results(app);
        forget_held_keys();
        break;
    case ActionId::SaveWorkspace:
        save_workspace_file(app);
        forget_held_keys();
        break;
    case ActionId::LoadWorkspace:
        load_workspace_file(app);
        forget_held_keys();
        break;
    case ActionId::NewWork: new_work(app); break;
    case ActionId::ToggleDedup: app.workspace.options.dedup_enabled = !app.workspace.options.dedup_enabled; break;
    case ActionId::ToggleSettings: app.show_settings = !app.show_settings; break;
    case ActionId::FindInResults:
        if (app.show_settings) break;  // the results card is not shown
        app.find.open = true;
        app.find.focus_field = true;
        break;
    case ActionId::Undo: undo_edit(app); break;
    case ActionId::Redo: redo_edit(app); break;
    }
}

}  // namespace kalvo
