// Card 4's header row (count, duration, the two keyword filters) and the
// results box: the virtualised line view, or the placeholder before any
// result exists.
#include "ui/main_view/edit_reports.hpp"
#include "ui/main_view/results_card.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include <imgui.h>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/find_bar.hpp"
#include "ui/main_view/result_view.hpp"
#include "ui/main_view/run_progress.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/text_field.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

constexpr float kSmallLabelSize = 11.0f;
constexpr float kFilterFieldWidth = 90.0f;
constexpr float kFilterGap = 6.0f;

constexpr float kBoxMargin = 10.0f;
constexpr float kBoxRadius = 8.0f;
constexpr float kBoxMaxHeight = 280.0f;     // scroll area height cap
constexpr float kBoxMinScrolled = 200.0f;   // scroll area height once it scrolls
constexpr float kPlaceholderGap = 80.0f;
constexpr float kPlaceholderTitleSize = 14.0f;
constexpr float kPlaceholderHintSize = 12.0f;
constexpr float kPlaceholderInnerGap = 8.0f;

float text_width(std::string_view s, float size) { return text_size(s, size).x; }

// One decimal, no space before the unit: 12.5ms, 0.0ms.
std::string format_elapsed(double ms) {
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", ms);
    return fill_template(text::kElapsed, {number});
}

// A label centred horizontally in [left, left + width] at height y.
void centred_label(std::string_view s, float size, Rgb rgb, float left, float width, float y) {
    ImGui::SetCursorScreenPos(ImVec2(left + std::max(0.0f, (width - text_width(s, size)) * 0.5f), y));
    label(s, size, rgb);
}

// Lines the list's entries take (an entry with line feeds takes one per
// line), counted only up to `cap`: enough to size the box, whatever the
// list's length.
std::uint64_t lines_up_to(const ResultList& results, double cap) {
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i < results.size() && static_cast<double>(lines) < cap; ++i) {
        const std::string_view entry = results[i];
        lines += 1 + static_cast<std::uint64_t>(std::count(entry.begin(), entry.end(), '\n'));
    }
    return lines;
}

struct EmptyResultsText {
    std::string_view title, hint;
};

// Before any run (or after a reset) the placeholder invites a run; after a
// run that gave nothing it says why: nothing to combine, or everything
// filtered out.
EmptyResultsText empty_results_text(const CombinatorApp& app) {
    if (app.elapsed_ms <= 0.0) return {text::kResultsPlaceholder, text::kResultsPlaceholderHint};
    if (app.run_generated == 0) return {text::kNoResultsGenerated, text::kNoResultsGeneratedHint};
    return {text::kNoResultsFiltered, text::kNoResultsFilteredHint};
}

}  // namespace

void draw_results_header(CombinatorApp& app, const ThemePalette& theme) {
    // Every item is centred on the height of the filter fields.
    const float field_h = ImGui::GetFrameHeight();
    const float heading_h = line_height(14.0f);
    const float small_h = line_height(kSmallLabelSize);
    CentredRow row(std::max({field_h, heading_h, small_h}));
    row.item(heading_h);
    section_heading(fill_template(text::kResultsHeading, {format_with_commas(app.results.size())}), theme.text_primary);
    if (app.elapsed_ms > 0.0) {
        row.item(small_h);
        label(format_elapsed(app.elapsed_ms), kSmallLabelSize, theme.success);
    }

    // Right-aligned: 필터 [include] gap 제외 [exclude]. The group's width is
    // known up front, so it is placed from its left end.
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float filter_w = text_width(text::kFilterLabel, kSmallLabelSize);
    const float exclude_w = text_width(text::kExcludeLabel, kSmallLabelSize);
    const float group_w = filter_w + spacing + kFilterFieldWidth + kFilterGap + exclude_w + spacing + kFilterFieldWidth;
    const float after_heading = ImGui::GetItemRectMax().x + spacing;
    row.item_right(group_w, small_h);
    // Never over the heading when the card is narrow.
    if (ImGui::GetCursorScreenPos().x < after_heading) row.item_at(after_heading, small_h);
    label(text::kFilterLabel, kSmallLabelSize, theme.text_muted);
    const std::string include_hint(text::kIncludeHint), exclude_hint(text::kExcludeHint);
    row.item(field_h);
    WorkspaceEdits edits{app.workspace, app.editor, edit_time(app)};
    option_text_field(edits, "##include_filter", {TextKind::IncludeFilter}, include_hint, kFilterFieldWidth, theme);
    row.item(small_h, kFilterGap);
    label(text::kExcludeLabel, kSmallLabelSize, theme.text_muted);
    row.item(field_h);
    option_text_field(edits, "##exclude_filter", {TextKind::ExcludeFilter}, exclude_hint, kFilterFieldWidth, theme);
    row.end();
}

void draw_results_box(CombinatorApp& app, const ThemePalette& theme) {
    draw_run_progress(app, theme);
    draw_export_progress(app, theme);
    draw_find_bar(app, theme);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = std::max(2.0f * kBoxMargin + 1.0f, ImGui::GetContentRegionAvail().x);
    const float inner_w = width - 2.0f * kBoxMargin;
    const ImVec2 inner(origin.x + kBoxMargin, origin.y + kBoxMargin);

    float inner_h = 0.0f;
    const std::uint64_t n = app.results.size();
    if (n > 0) {
        const float line_h = result_view_line_height();
        const double content = static_cast<double>(lines_up_to(app.results, kBoxMaxHeight / line_h + 1)) * line_h;
        inner_h = content > kBoxMaxHeight ? std::max(kBoxMinScrolled, kBoxMaxHeight)
                                          : std::max(static_cast<float>(content), 4.0f * line_h);
        inner_h = std::min(inner_h, kBoxMaxHeight);
    } else {
        inner_h = kPlaceholderGap + line_height(kPlaceholderTitleSize) + kPlaceholderInnerGap +
                  line_height(kPlaceholderHintSize) + kPlaceholderGap;
    }
    const ImVec2 box_max(origin.x + width, origin.y + inner_h + 2.0f * kBoxMargin);
    paint_box(dl, origin, box_max, colour(theme.input_bg), kBoxRadius);
    paint_outline(dl, origin, box_max, colour(theme.border), kBoxRadius);

    if (n > 0) {
        ImGui::SetCursorScreenPos(inner);
        const ResultViewAction action =
            draw_result_view("##results", app.results, inner_w, inner_h, theme, find_highlight(app));
        app.find.first_visible = action.first_visible;
        if (action.kind == ResultViewAction::Kind::Copy)
            app.action_requests.push_back(CopyResultLines{action.begin, action.end});
    } else {
        const EmptyResultsText shown = empty_results_text(app);
        float y = inner.y + kPlaceholderGap;
        centred_label(shown.title, kPlaceholderTitleSize, theme.text_muted, inner.x, inner_w, y);
        y += line_height(kPlaceholderTitleSize) + kPlaceholderInnerGap;
        centred_label(shown.hint, kPlaceholderHintSize, theme.text_muted, inner.x, inner_w, y);
    }
    // Reserve the whole box in the layout.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(width, box_max.y - origin.y));
}

}  // namespace kalvo::ui
