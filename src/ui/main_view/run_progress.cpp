// Progress rows of a background run, copy or result file.
#include "ui/main_view/run_progress.hpp"

#include <algorithm>
#include <cstdio>

#include <imgui.h>

#include "core/text_template.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

// Turns the counters of a background run or export into a caption and a bar, and draws both on one
// row. The run path adds a cancel button and reads Escape; the export path passes no button and
// ignores the result, so its row is display only. Each path takes one progress snapshot per frame
// and derives caption and bar from it, so the two agree.
constexpr float kBarHeight = 8.0f;
constexpr float kTextSize = 11.0f;
constexpr float kGap = 8.0f;

// An expected count of 0 gives an empty bar instead of a division by zero; the cap at 1 holds if
// more is generated than expected.
double fraction_of(const BackgroundRun::Progress& p) {
    if (p.expected == 0) return 0.0;
    return std::min(1.0, static_cast<double>(p.generated) / static_cast<double>(p.expected));
}

}  // namespace

// The count is capped like the fraction, so the caption cannot exceed its own total. The
// percentage is truncated, not rounded: 999 of 1,000 gives 99.9 and shows 99.
std::string progress_text(const BackgroundRun::Progress& p) {
    const std::uint64_t shown = std::min(p.generated, p.expected);
    char percent[16], seconds[32];
    std::snprintf(percent, sizeof percent, "%d", static_cast<int>(fraction_of(p) * 100.0));
    std::snprintf(seconds, sizeof seconds, "%.1f", p.elapsed_seconds);
    return fill_template(text::kRunProgress, {format_with_commas(shown), format_with_commas(p.expected), percent,
                                               seconds});
}

// Returns true in the frame the button is clicked; an empty `button` draws none and returns false.
// The button is measured first because the bar before it takes the width that is left.
bool draw_progress_row(std::string_view caption, double fraction, const ThemePalette& theme,
                       std::string_view button) {
    const float row_top = ImGui::GetCursorPosY();
    const ImVec2 button_size = button.empty() ? ImVec2(0.0f, 0.0f)
                                              : styled_button_size(button, secondary_button_look(theme));
    label(caption, kTextSize, theme.text_secondary);

    // Bar between the caption and the button, centred on the row.
    const float row_height = std::max(button_size.y, line_height(kTextSize));
    ImGui::SameLine(0.0f, kGap);
    const float trailing = button.empty() ? 0.0f : button_size.x + kGap;
    // With 400 points available and a 60-point button, the bar gets 400 - 68 = 332. The floor of
    // 40 keeps it visible in a narrow window, even if the row then runs past the edge.
    const float bar_width = std::max(40.0f, ImGui::GetContentRegionAvail().x - trailing);
    // Has to follow SameLine, which puts the cursor back at the line's top. In a 24-point row the
    // 8-point bar starts 8 points down.
    ImGui::SetCursorPosY(row_top + (row_height - kBarHeight) * 0.5f);
    // ImGui fills a progress bar with the histogram colour.
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, colour_vec4(theme.accent));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, colour_vec4(theme.input_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kBarHeight * 0.5f);
    ImGui::ProgressBar(static_cast<float>(fraction), ImVec2(bar_width, kBarHeight), "");
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    // The log name depends only on whether there is a button.
    log_last_item(button.empty() ? "export progress" : "run progress");

    bool clicked = false;
    if (!button.empty()) {
        ImGui::SameLine(0.0f, kGap);
        ImGui::SetCursorPosY(row_top + (row_height - button_size.y) * 0.5f);
        clicked = secondary_button(button, theme);
    }
    // Continues below the whole row, even where the last item drawn ended higher.
    ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(), row_top + row_height + ImGui::GetStyle().ItemSpacing.y));
    return clicked;
}

void draw_run_progress(CombinatorApp& app, const ThemePalette& theme) {
    // A run that has ended but still waits for collect_run draws no row.
    if (!app.run_job || app.run_job->state() != BackgroundRun::State::Running) return;
    const BackgroundRun::Progress progress = app.run_job->progress();
    const bool clicked = draw_progress_row(progress_text(progress), fraction_of(progress), theme, text::kRunCancel);
    // Escape in a text field only leaves the field.
    const bool escape = !ImGui::IsAnyItemActive() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    // The toast for a cancelled run comes later, from collect_run.
    if (clicked || escape) app.run_job->cancel();
}

std::string export_progress_text(ExportTask task, const BackgroundExport::Progress& p) {
    const double fraction = p.total_bytes == 0 ? 0.0
                                               : std::min(1.0, static_cast<double>(p.done_bytes) /
                                                                   static_cast<double>(p.total_bytes));
    char percent[16], seconds[32];
    std::snprintf(percent, sizeof percent, "%d", static_cast<int>(fraction * 100.0));
    std::snprintf(seconds, sizeof seconds, "%.1f", p.elapsed_seconds);
    // Stands for SaveFile, whose case changes nothing.
    std::string_view caption = text::kSaveProgress;
    switch (task) {
    case ExportTask::Copy: caption = text::kCopyProgress; break;
    case ExportTask::SaveFile: break;
    case ExportTask::CheckAds: caption = text::kAdCheckProgress; break;
    case ExportTask::WriteAds: caption = text::kAdWriteProgress; break;
    }
    return fill_template(caption, {percent, seconds});
}

void draw_export_progress(CombinatorApp& app, const ThemePalette& theme) {
    // Has to come first: export_job is dereferenced below without a check of its own.
    if (!export_busy(app)) return;
    const BackgroundExport::Progress progress = app.export_job->progress();
    const double fraction = progress.total_bytes == 0
                                ? 0.0
                                : std::min(1.0, static_cast<double>(progress.done_bytes) /
                                                    static_cast<double>(progress.total_bytes));
    draw_progress_row(export_progress_text(app.export_task, progress), fraction, theme, {});
}

}  // namespace kalvo::ui
