// The action dispatcher.
#include "app/perform_action.hpp"

#include <type_traits>
#include <utility>
#include <vector>

#include <imgui.h>

#include "app/ad_export_flow.hpp"
#include "app/edit_commands.hpp"
#include "app/file_actions.hpp"
#include "app/table_import.hpp"

namespace kalvo {

namespace {

// While a modal dialog was open the window saw no key releases (they went
// to the dialog) and the next frame's time step spans the whole wait: the
// held Ctrl and S would read as an auto-repeat and open the dialog again.
void forget_held_keys() {
    // GetIO needs a current ImGui context, so without one the clearing is skipped.
    if (ImGui::GetCurrentContext() != nullptr) ImGui::GetIO().ClearInputKeys();
}

}  // namespace

// There is no default label on purpose of checking: compilers that warn about switches over enums
// can then point out an action without a case, which would otherwise do nothing.
void perform_action(CombinatorApp& app, ActionId action) {
    switch (action) {
    // Only raises the flag; the run itself does not start inside this call.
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
    case ActionId::ToggleDedup:
        app.editor.set_switch(app.workspace, OptionSwitch::Dedup, !app.workspace.options.dedup_enabled);
        break;
    case ActionId::ToggleSettings: app.show_settings = !app.show_settings; break;
    case ActionId::FindInResults:
        // Leaves both find flags untouched, so the shortcut does not make a search field pop up
        // later, when the settings are closed.
        if (app.show_settings) break;  // the results card is not shown
        app.find.open = true;
        app.find.focus_field = true;
        break;
    case ActionId::Undo: undo_edit(app); break;
    case ActionId::Redo: redo_edit(app); break;
    case ActionId::CopyResults: copy_results(app); break;
    case ActionId::SaveResultsSheets: save_results_as(app, ResultFileKind::Xlsx, true); break;
    case ActionId::SaveResultsCsv: save_results_as(app, ResultFileKind::Csv, false); break;
    case ActionId::ImportTable: import_table(app); break;
    case ActionId::SplitTableOffer: accept_table_offer(app); break;
    case ActionId::PasteOfferPlainly: paste_offer_plainly(app); break;
    case ActionId::DismissTableOffer: dismiss_table_offer(app); break;
    case ActionId::CheckAds: start_ad_check(app); break;
    case ActionId::WriteAdFiles: write_ad_files(app); break;
    case ActionId::OpenAdTemplate: open_ad_template(app); break;
    case ActionId::CloseAdExport: close_ad_export(app); break;
    }
}

// The request is taken by value and visited as non-const, so the strings of a paste offer can be
// moved on instead of copied.
void perform_request(CombinatorApp& app, ActionRequest request) {
    std::visit(
        [&app](auto& r) {
            using R = std::decay_t<decltype(r)>;
            // The last branch names no type: whatever alternative is not matched above lands there
            // and must have group, pasted, before and after to compile. A new kind of request
            // needs its own branch before it.
            if constexpr (std::is_same_v<R, ActionId>) perform_action(app, r);
            else if constexpr (std::is_same_v<R, CopyResultLines>) copy_result_lines(app, r.begin, r.end);
            else if constexpr (std::is_same_v<R, ChooseOfferSheet>) choose_offer_sheet(app, r.sheet);
            else offer_pasted_table(app, r.group, r.pasted, std::move(r.before), std::move(r.after));
        },
        request);
}

void carry_out_requests(CombinatorApp& app) {
    std::vector<ActionRequest> requests;
    // Emptying the app's list first keeps the loop off a vector that a request may append to,
    // which could invalidate its iterators. If the second of three requests adds a fourth, the
    // third still runs now and the fourth stays in app.action_requests.
    requests.swap(app.action_requests);
    for (ActionRequest& request : requests) perform_request(app, std::move(request));
}

}  // namespace kalvo
