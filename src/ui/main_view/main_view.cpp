// The main view: top bar, separator, then either the settings page or the
// vertical scroll area with the four cards (groups, patterns, options with
// the run row, results).
#include "ui/main_view/main_view.hpp"

#include <imgui.h>

#include "ui/main_view/group_card.hpp"
#include "ui/main_view/options_grid.hpp"
#include "ui/main_view/pattern_card.hpp"
#include "ui/main_view/results_actions.hpp"
#include "ui/main_view/results_card.hpp"
#include "ui/main_view/run_row.hpp"
#include "ui/main_view/table_offer_bar.hpp"
#include "ui/main_view/top_bar.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_page.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

namespace {

const ImVec2 kContentSpacing{8.0f, 8.0f};
constexpr float kNestedScrollbarWidth = 6.0f;
constexpr float kCardGap = 2.0f;  // after each of the first three cards, on top of the spacing

void draw_cards(CombinatorApp& app, const ThemePalette& theme) {
    begin_card("##groups_card", theme);
    app.group_counts.new_frame();
    app.group_counts.expect(app.workspace.groups.size());
    GroupCardEvents group_events = draw_group_card({app.workspace, app.editor, edit_time(app)}, theme, app.file_drops,
                                                   &app.group_counts, &app.keyword_areas);
    end_card();
    gap(kCardGap);
    if (group_events.paste) {
        GroupPaste& paste = *group_events.paste;
        app.action_requests.push_back(
            PastedText{paste.group, std::move(paste.pasted), std::move(paste.before), std::move(paste.after)});
    }
    // Before the bar: a split landing there takes this frame's value.
    const bool table_changes = group_events.paste || app.table_offer || app.table_import || app.table_split;
    if (app.table_offer || app.table_import || app.table_split) {
        const TableOfferChoice choice = draw_table_offer_bar(app, theme);
        gap(kCardGap);
        if (choice.split) app.action_requests.push_back(ActionId::SplitTableOffer);
        else if (choice.plain) app.action_requests.push_back(ActionId::PasteOfferPlainly);
        else if (choice.dismiss) app.action_requests.push_back(ActionId::DismissTableOffer);
        else if (choice.sheet) app.action_requests.push_back(ChooseOfferSheet{*choice.sheet});
    }
    if (group_events.import_clicked) app.action_requests.push_back(ActionId::ImportTable);

    // A paste or a table split may have put other texts in place: the
    // pattern card checks every text again.
    if (table_changes) app.group_counts.new_frame();
    begin_card("##patterns_card", theme);
    draw_pattern_card({app.workspace, app.editor, edit_time(app)}, theme, &app.group_counts, &app.selector_sizes);
    end_card();
    gap(kCardGap);

    begin_card("##options_card", theme);
    section_heading(text::kOptionsHeading, theme.text_primary);
    gap(6.0f);
    draw_options_grid({app.workspace, app.editor, edit_time(app)}, app.custom_separator_mode, theme);
    gap(10.0f);
    draw_run_row(app, theme);
    end_card();
    gap(kCardGap);

    begin_card("##results_card", theme);
    draw_results_header(app, theme);
    gap(6.0f);
    draw_results_box(app, theme);
    gap(10.0f);
    draw_results_actions(app, theme);
    end_card();
}

}  // namespace

void draw_main_view(CombinatorApp& app, const ThemePalette& theme) {
    draw_top_bar(app, theme);
    gap(4.0f);
    ImGui::Separator();
    gap(4.0f);

    if (app.show_settings) {
        draw_settings_page(app, theme);
        return;
    }

    // Vertical scrolling only: the cards always fit the width.
    ImGui::BeginChild("##main_scroll", ImVec2(0.0f, 0.0f), false);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, kContentSpacing);
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, kNestedScrollbarWidth);
    draw_cards(app, theme);
    ImGui::PopStyleVar(2);
    ImGui::EndChild();
}

}  // namespace kalvo::ui
