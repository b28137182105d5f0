// The four buttons of the results action row and their wiring. The copy
// and save buttons stay enabled without results; they then do nothing.
#include "ui/main_view/results_actions.hpp"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "ui/main_view/ad_export_panel.hpp"
#include "core/combinator/engine.hpp"
#include "core/export/xlsx_export.hpp"
#include "core/text_template.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

constexpr float kCopyFontSize = 13.0f;
constexpr float kCopyRounding = 8.0f;
const ImVec2 kCopyMinSize{140.0f, 32.0f};
constexpr float kButtonGap = 4.0f;
constexpr const char* kOverflowShownKey = "##xlsx_overflow_shown";  // state: the question was scrolled to

bool copy_button(const ThemePalette& theme) {
    const std::string shown = display_label(text::kCopyButton);
    push_font(kCopyFontSize);
    const ImVec2 text = ImGui::CalcTextSize(shown.c_str());
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    // Measured with the copy font already pushed, so the size fits the label as drawn. The minimum
    // wins for short labels: with 8 points of padding, a text 100 wide needs 116 and gets 140,
    // while one 130 wide gets 146.
    const ImVec2 size{std::max(kCopyMinSize.x, text.x + 2.0f * padding.x),
                      std::max(kCopyMinSize.y, text.y + 2.0f * padding.y)};
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kCopyRounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.accent, 230));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.accent, 200));
    ImGui::PushStyleColor(ImGuiCol_Text, colour(kWhite));
    const bool clicked = ImGui::Button(shown.c_str(), size);
    // The counts must match the four colours and two style variables pushed above, or the styling
    // leaks into later widgets.
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    pop_font();
    log_last_item(text::kCopyButton);
    return clicked;
}

// Asked when an XLSX save has more results than one sheet holds.
void draw_xlsx_overflow_question(CombinatorApp& app, const ThemePalette& theme) {
    gap(4.0f);
    label(fill_template(text::kXlsxOverflow,
                        {format_with_commas(app.results.size()), format_with_commas(kXlsxSheetRows)}),
          12.0f, theme.text_primary);
    const bool split = secondary_button(text::kXlsxSplitSheets, theme);
    ImGui::SameLine();
    const bool csv = secondary_button(text::kXlsxAsCsv, theme);
    ImGui::SameLine();
    const bool cancel = secondary_button(text::kImportCancel, theme);
    // It appears below the action row, mostly below the window's edge, in
    // answer to a shortcut or a click higher up: brought into view in the
    // frame it appears in, and left where the user scrolls after that.
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID shown_id = ImGui::GetID(kOverflowShownKey);
    if (!storage.GetBool(shown_id)) {
        ImGui::SetScrollHereY(1.0f);
        storage.SetBool(shown_id, true);
    }
    if (split) app.action_requests.push_back(ActionId::SaveResultsSheets);
    else if (csv) app.action_requests.push_back(ActionId::SaveResultsCsv);
    else if (cancel) app.xlsx_overflow_asked = false;
}

}  // namespace

void draw_results_actions(CombinatorApp& app, const ThemePalette& theme) {
    const float secondary_h = styled_button_size(text::kSaveButton, secondary_button_look(theme)).y;
    CentredRow row(std::max(kCopyMinSize.y, secondary_h));
    row.item(kCopyMinSize.y);
    const bool copy = copy_button(theme);
    row.item(secondary_h, ImGui::GetStyle().ItemSpacing.x + kButtonGap);
    const bool save = secondary_button(text::kSaveButton, theme);
    row.item(secondary_h);
    draw_export_format_picker(app, theme);
    row.item(secondary_h, ImGui::GetStyle().ItemSpacing.x + kButtonGap);
    const bool save_workspace = secondary_button(text::kSaveWorkspaceButton, theme);
    row.item(secondary_h);
    const bool load_workspace = secondary_button(text::kLoadWorkspaceButton, theme);
    row.end();

    if (copy) app.action_requests.push_back(ActionId::CopyResults);
    if (save) app.action_requests.push_back(ActionId::SaveResults);
    if (save_workspace) app.action_requests.push_back(ActionId::SaveWorkspace);
    if (load_workspace) app.action_requests.push_back(ActionId::LoadWorkspace);
    draw_ad_export_panel(app, theme);
    if (app.xlsx_overflow_asked) draw_xlsx_overflow_question(app, theme);
    else ImGui::GetStateStorage()->SetBool(ImGui::GetID(kOverflowShownKey), false);
}

}  // namespace kalvo::ui
