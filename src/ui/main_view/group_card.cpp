// The group editor. Every count shown is parsed from the group texts in
// this frame; the count labels and the summary are drawn after the keyword
// areas so that a keystroke shows in the counts of the very frame that
// applied it (frames are only drawn on input, so a late count would stay
// wrong on screen). A click on "×" is only recorded while the columns are
// drawn and carried out after the last one.
#include "ui/main_view/group_card.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "core/combinator/engine.hpp"
#include "core/import/table.hpp"
#include "core/text_template.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/keyword_area.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/text_field.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

namespace {

constexpr float kHeadingGap = 8.0f;        // header row to the columns
constexpr float kColumnSpacing = 10.0f;    // between columns and between header items
constexpr float kBadgeSize = 22.0f;
constexpr float kBadgeFontSize = 11.0f;
constexpr float kSummaryFontSize = 11.0f;
constexpr float kCountFontSize = 11.0f;
constexpr float kRemoveFontSize = 14.0f;
constexpr float kNameNarrowing = 80.0f;    // the name field is this much narrower than its column
constexpr float kHeaderToArea = 4.0f;
constexpr float kAreaMargin = 6.0f;        // text-area frame: inner margin
constexpr float kAreaBorder = 1.0f;
constexpr float kAreaRadius = 8.0f;


std::string count_text(std::size_t count) { return fill_template(text::kGroupCount, {std::to_string(count)}); }


void draw_badge(std::size_t index, const ThemePalette& theme) {
    ImGui::Dummy({kBadgeSize, kBadgeSize});
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 centre{min.x + kBadgeSize * 0.5f, min.y + kBadgeSize * 0.5f};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddCircleFilled(centre, kBadgeSize * 0.5f, colour(theme.accent));
    std::string number = std::to_string(index + 1);
    ImVec2 size = text_size(number, kBadgeFontSize);
    push_font(kBadgeFontSize);
    draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f},
                  colour(kWhite), number.c_str(), number.c_str() + number.size());
    pop_font();
}

struct ColumnResult {
    bool remove_clicked = false;
    std::optional<GroupPaste> paste;
    ImVec2 area_min, area_max;  // the keyword area as seen (clipped to the view)
    std::size_t count = 0;  // keywords after this frame's edits
    std::size_t lines = 1;  // of the text as the column was laid out
};

// The columns that reach into the window's visible width: [first, last).
struct VisibleColumns {
    std::size_t first = 0, last = 0;
};

VisibleColumns visible_columns(std::size_t n, float row_x, float pitch) {
    const ImDrawList* draw = ImGui::GetWindowDrawList();
    const float left = draw->GetClipRectMin().x - row_x, right = draw->GetClipRectMax().x - row_x;
    auto column_at = [&](float x) {
        if (x <= 0.0f) return std::size_t{0};
        const double i = std::floor(static_cast<double>(x) / pitch);
        return i >= static_cast<double>(n) ? n : static_cast<std::size_t>(i);
    };
    return {column_at(left), std::min(n, column_at(right) + 1)};
}

float header_height(bool removable, const ThemePalette& theme) {
    const ImVec2 remove_size =
        removable ? styled_button_size(text::kRemoveGroup, text_button_look(kRemoveFontSize, theme.danger))
                  : ImVec2{0.0f, 0.0f};
    return std::max({kBadgeSize, ImGui::GetFrameHeight(), line_height(kCountFontSize), remove_size.y});
}

// The keyword area grows with its lines up to its ceiling, then scrolls inside.
float keyword_field_height(std::size_t lines) {
    const float rows = static_cast<float>(std::clamp<std::size_t>(lines, kMinKeywordRows, kMaxKeywordRows));
    return rows * keyword_area_row_height() + 2.0f * ImGui::GetStyle().FramePadding.y;
}

// From the top of a column to the bottom of its text-area frame, as
// draw_column lays it out.
float column_height(std::size_t lines, bool removable, const ThemePalette& theme) {
    return header_height(removable, theme) + ImGui::GetStyle().ItemSpacing.y + kHeaderToArea +
           keyword_field_height(lines) + 2.0f * (kAreaBorder + kAreaMargin);
}

bool is_active(const std::string& id) { return ImGui::GetActiveID() == ImGui::GetID(id.c_str()); }

ColumnResult draw_column(GroupEdits& edits, std::size_t index, std::size_t group_total, ImVec2 origin, float width,
                         const ThemePalette& theme, GroupTextCounts& counts, KeywordAreaState& area) {
    GroupData& group = edits.workspace.groups[index];
    ColumnResult result;
    const std::uint64_t revision = edits.editor.text_revision(edits.workspace, index);
    const GroupTextCounts::Counts before = counts.of(index, group.text, revision);
    const std::size_t lines = before.lines;
    result.count = before.keywords;
    bool removable = group_total >= 2;

    ImGui::PushID(static_cast<int>(index));
    // Everything of the column stays inside it, however narrow it gets:
    // what does not fit is neither drawn nor clickable.
    ImGui::PushClipRect({origin.x, -FLT_MAX}, {origin.x + width, FLT_MAX}, true);

    ButtonLook remove_look = text_button_look(kRemoveFontSize, theme.danger);
    ImVec2 remove_size = removable ? styled_button_size(text::kRemoveGroup, remove_look) : ImVec2{0.0f, 0.0f};
    float count_h = line_height(kCountFontSize);
    float count_w = text_size(count_text(result.count), kCountFontSize).x;
    float frame_h = ImGui::GetFrameHeight();
    // The name field gives way further when the count and the remove button
    // would otherwise push the column past its width. The remove button sits
    // at the column's right edge; its own padding separates it from the count.
    float fixed = kBadgeSize + count_w + remove_size.x + 2.0f * kColumnSpacing;
    float name_w = std::max(1.0f, std::min(width - kNameNarrowing, width - fixed));

    ImGui::SetCursorScreenPos(origin);
    CentredRow header(std::max({kBadgeSize, frame_h, count_h, remove_size.y}));
    header.item_at(origin.x, kBadgeSize);
    draw_badge(index, theme);

    float name_x = origin.x + kBadgeSize + kColumnSpacing;
    header.item_at(name_x, frame_h);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_primary));
    std::string name_id = "##name" + std::to_string(index);
    std::string name = group.name;
    if (input_text_frameless(name_id.c_str(), name, theme, name_w))
        edits.editor.set_field_text(edits.workspace, group_name(index), std::move(name), edits.now);
    else if (ImGui::IsItemActive())
        edits.editor.typing_in(edits.workspace, group_name(index), edits.now);
    ImGui::PopStyleColor();
    ImVec2 count_pos{name_x + name_w + kColumnSpacing, header.start().y + (header.height() - count_h) * 0.5f};

    if (removable) {
        header.item_at(origin.x + width - remove_size.x, remove_size.y);
        result.remove_clicked = styled_button(text::kRemoveGroup, remove_look);
    }
    header.end();
    gap(kHeaderToArea);

    // Keyword area in its text-area frame, growing with the text up to its
    // ceiling; longer lists scroll inside it, so the cards below stay near.
    float inset = kAreaBorder + kAreaMargin;
    float field_w = std::max(1.0f, width - 2.0f * inset);
    float field_h = keyword_field_height(lines);
    result.lines = lines;
    ImVec2 area_min{origin.x, ImGui::GetCursorScreenPos().y};
    ImGui::SetCursorScreenPos(area_min);
    ImVec2 area_max{area_min.x + width, area_min.y + field_h + 2.0f * inset};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    paint_box(draw, area_min, area_max, colour(theme.input_bg), kAreaRadius);
    ImGui::Dummy({width, area_max.y - area_min.y});
    const ImVec2 clip_min = draw->GetClipRectMin(), clip_max = draw->GetClipRectMax();
    result.area_min = {std::max(area_min.x, clip_min.x), std::max(area_min.y, clip_min.y)};
    result.area_max = {std::min(area_max.x, clip_max.x), std::min(area_max.y, clip_max.y)};
    ImGui::SetCursorScreenPos({area_min.x + inset, area_min.y + inset});
    std::string area_id = "##keywords" + std::to_string(index);
    std::string hint = display_label(text::kKeywordHint);
    // The text before a paste is kept (only in a frame that pastes) so that
    // a spreadsheet's block of columns can be split instead.
    const ImGuiIO& io = ImGui::GetIO();
    const bool pasting = (io.KeyCtrl && !io.KeyShift && ImGui::IsKeyPressedMap(ImGuiKey_V, true)) ||
                         (io.KeyShift && !io.KeyCtrl && ImGui::IsKeyPressedMap(ImGuiKey_Insert, true));
    std::string before_paste;
    if (pasting) before_paste = group.text;
    const bool area_was_active = is_active(area_id);
    if (area_was_active) {
        // The area's own undo covers only the typing since it got the
        // keyboard; the edit layer keeps the text as it was before.
        if (!edits.editor.typing_in_target(group_text(index))) {
            area.undo.clear();
            area.redo.clear();
            area.undo_bytes = 0;
        }
        edits.editor.typing_in(edits.workspace, group_text(index), edits.now);
    }
    const std::vector<TextEdit> typed =
        draw_keyword_area(area_id.c_str(), {index, group.text, counts, area}, theme, {field_w, field_h}, hint.c_str());
    if (!typed.empty()) {
        edits.editor.text_changed(edits.workspace, group_text(index), edits.now);
        // The counts and the fonts followed the edits: they are of the
        // revision the editor gave the text now.
        const std::uint64_t revised = edits.editor.text_revision(edits.workspace, index);
        counts.revised(index, revision, revised);
        group_text_revised_in_context(index, group.text, revision, revised);
        result.count = counts.kept(index).keywords;
    } else if (is_active(area_id)) {
        edits.editor.typing_in(edits.workspace, group_text(index), edits.now);
    }
    if (pasting && typed.size() == 1 && is_multi_column_paste(typed.front().inserted))
        result.paste = GroupPaste{index, typed.front().inserted, std::move(before_paste), group.text};
    // The frame's outline is the field's: accent while hovered or typed in.
    paint_outline(draw, area_min, area_max, field_outline(theme), kAreaRadius);

    // In a column too narrow for both, the remove button keeps its place and
    // the count gives way: drawn under the button, neither could be read.
    const std::string count_label = count_text(result.count);
    // (Half a point of slack: the name field was narrowed to make it fit exactly.)
    if (text_size(count_label, kCountFontSize).x <= origin.x + width - remove_size.x - count_pos.x + 0.5f) {
        ImGui::SetCursorScreenPos(count_pos);
        label(count_label, kCountFontSize, theme.text_muted);
    }

    ImGui::PopClipRect();
    ImGui::PopID();
    return result;
}

}  // namespace

GroupCardEvents draw_group_card(GroupEdits edits, const ThemePalette& theme, std::span<FileDrop> drops,
                                GroupTextCounts* counts, KeywordAreas* areas) {
    Workspace& workspace = edits.workspace;
    GroupCardEvents events;
    GroupTextCounts fresh;
    GroupTextCounts& text_counts = counts != nullptr ? *counts : fresh;
    KeywordAreas fresh_areas;
    KeywordAreas& area_states = areas != nullptr ? *areas : fresh_areas;
    // Header row. A click on "+ 그룹 추가" adds the group before the columns
    // are laid out, so the new column is drawn in the same frame.
    ButtonLook add_look = outline_button_look(theme.accent);
    ImVec2 add_size = styled_button_size(text::kAddGroup, add_look);
    ImVec2 import_size = styled_button_size(text::kImportButton, add_look);
    float heading_h = line_height(14.0f);
    float summary_h = line_height(kSummaryFontSize);
    CentredRow header(std::max({heading_h, summary_h, add_size.y, import_size.y}));
    header.item(heading_h);
    section_heading(text::kGroupsHeading, theme.text_primary);
    ImVec2 summary_pos{ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x,
                       header.start().y + (header.height() - summary_h) * 0.5f};
    header.item_right(import_size.x + ImGui::GetStyle().ItemSpacing.x + add_size.x, import_size.y);
    events.import_clicked = styled_button(text::kImportButton, add_look);
    header.item(add_size.y);
    if (styled_button(text::kAddGroup, add_look)) edits.editor.add_group(workspace);
    header.end();
    gap(kHeadingGap);

    // The row of columns, all exactly `width` wide; it never wraps or scrolls
    // sideways, the columns just get narrower.
    std::size_t n = workspace.groups.size();
    std::uint64_t total = 0;
    std::optional<std::size_t> pending_removal;
    if (n > 0) {
        float avail = ImGui::GetContentRegionAvail().x;
        float width = std::max(1.0f, (avail - kColumnSpacing * static_cast<float>(n - 1)) / static_cast<float>(n));
        ImVec2 row_origin = ImGui::GetCursorScreenPos();
        const VisibleColumns visible = visible_columns(n, row_origin.x, width + kColumnSpacing);
        // The columns past the window's edge are not drawn; their counts
        // still add up, and the tallest of them still sets the row's height.
        // All the groups' counts are kept between frames while no text
        // changes: a million groups cost no pass over them in every frame.
        const GroupTextCounts::Summary& all = text_counts.summary(
            workspace.groups, edits.editor.text_revisions(workspace), edits.editor.texts_version());
        total = all.total_keywords;
        for (std::size_t i = visible.first; i < visible.last; ++i) total -= all.keywords[i];
        const std::size_t hidden_lines = all.most_lines_outside(visible.first, visible.last);
        std::size_t drawn_lines = 0;
        ImGui::BeginGroup();
        for (std::size_t i = visible.first; i < visible.last; ++i) {
            ImVec2 origin{row_origin.x + static_cast<float>(i) * (width + kColumnSpacing), row_origin.y};
            ColumnResult column = draw_column(edits, i, n, origin, width, theme, text_counts, area_states.of(i));
            total += column.count;
            drawn_lines = std::max(drawn_lines, column.lines);
            if (column.remove_clicked && !pending_removal) pending_removal = i;
            if (column.paste) events.paste = std::move(column.paste);
            for (FileDrop& drop : drops) {
                if (drop.x >= column.area_min.x && drop.x < column.area_max.x && drop.y >= column.area_min.y &&
                    drop.y < column.area_max.y)
                    drop.target_group = i;
            }
        }
        if (std::clamp<std::size_t>(hidden_lines, kMinKeywordRows, kMaxKeywordRows) >
            std::clamp<std::size_t>(drawn_lines, kMinKeywordRows, kMaxKeywordRows)) {
            ImGui::SetCursorScreenPos(row_origin);
            ImGui::Dummy({0.0f, column_height(hidden_lines, n >= 2, theme)});
        }
        ImGui::EndGroup();
    }

    ImVec2 after_row = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(summary_pos);
    label(fill_template(text::kGroupsSummary, {std::to_string(n), format_with_commas(total)}), kSummaryFontSize,
          theme.text_muted);
    ImGui::SetCursorScreenPos(after_row);

    if (pending_removal) edits.editor.remove_group(workspace, *pending_removal);
    return events;
}

}  // namespace kalvo::ui
