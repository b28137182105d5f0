// The run row: "▶  조합 실행" with its shortcut hint on the left and the
// reset button on the right. The run completes inside this frame, before
// the results card below is drawn.
#include "ui/main_view/run_row.hpp"

#include <algorithm>
#include <new>
#include <string>

#include <imgui.h>

#include "core/text_template.hpp"
#include "platform/memory_budget.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

constexpr float kRunButtonMinWidth = 160.0f;
constexpr float kRunButtonHeight = 36.0f;
constexpr float kRunLabelSize = 14.0f;
constexpr float kHintSize = 11.0f;
constexpr float kHintGap = 6.0f;

void post_too_large(CombinatorApp& app, std::uint64_t count) {
    post_status(app, fill_template(text::kRunTooLarge, {format_with_commas(count)}), true);
}

bool run_button(const ThemePalette& theme) {
    const std::string label(text::kRunButton);
    push_font(kRunLabelSize);
    const ImVec2 text_size = ImGui::CalcTextSize(label.c_str());
    const float width = std::max(kRunButtonMinWidth, text_size.x + ImGui::GetStyle().FramePadding.x * 2.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.accent, 230));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.accent, 200));
    ImGui::PushStyleColor(ImGuiCol_Text, colour(kWhite));
    const bool clicked = ImGui::Button(label.c_str(), ImVec2(width, kRunButtonHeight));
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    pop_font();
    log_last_item(text::kRunButton);
    return clicked;
}

}  // namespace

bool run_guarded(CombinatorApp& app, std::uint64_t memory_budget, RunFunction run) {
    const Workspace& ws = app.workspace;
    const std::uint64_t needed = estimate_run_bytes(ws.groups, ws.patterns, ws.options);
    if (!run_fits_budget(needed, memory_budget)) {
        post_too_large(app, expected_count(ws.groups, ws.patterns));
        return false;
    }
    try {
        app.elapsed_ms = run(ws.groups, ws.patterns, ws.options, app.results);
        return true;
    } catch (const std::bad_alloc&) {
        // The estimate was too optimistic (or other programs took the memory):
        // drop the half-built list so the window stays usable.
        app.results.release();
        app.elapsed_ms = 0.0;
        post_too_large(app, expected_count(ws.groups, ws.patterns));
        return false;
    }
}

void draw_run_row(CombinatorApp& app, const ThemePalette& theme) {
    draw_run_row(app, theme, run_memory_budget());
}

void draw_run_row(CombinatorApp& app, const ThemePalette& theme, std::uint64_t memory_budget) {
    // Every item is centred on the run button's height; the row reserves
    // exactly that height.
    CentredRow row(kRunButtonHeight);
    row.item(kRunButtonHeight);
    const bool clicked = run_button(theme);
    if (clicked || app.run_requested) {
        app.run_requested = false;
        run_guarded(app, memory_budget);
    }

    row.item(line_height(kHintSize), kHintGap);
    label(text::kRunHint, kHintSize, theme.text_muted);

    // Reset, right-aligned.
    const ImVec2 reset_size = styled_button_size(text::kResetButton, secondary_button_look(theme));
    row.item_right(reset_size.x, reset_size.y);
    if (secondary_button(text::kResetButton, theme)) {
        reset_workspace(app.workspace, app.results, app.elapsed_ms, app.custom_separator_mode,
                        app.settings.default_group_count, app.settings.default_separator);
    }
    row.end();
}

}  // namespace kalvo::ui
