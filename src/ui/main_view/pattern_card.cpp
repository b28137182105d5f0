// The pattern editor card: header with "+ 패턴 추가", one wrapping row per
// pattern (selectors with drop-down lists, slot and pattern removal, the
// row's expected count) and the summary line with the total.
//
// A row that does not fit the card's width wraps: positions continue on a
// further line, aligned under the first selector, and the row's frame grows
// with it. The count and "삭제" stay at the right end of the first line, so
// every control remains reachable however long a pattern gets.
#include "ui/main_view/pattern_card.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/engine.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "core/text_template.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/group_labels.hpp"
#include "ui/main_view/row_layout.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

namespace txt = kalvo::ui::text;

// Font sizes in points.
constexpr float kSubtitleSize = 11.0f;
constexpr float kPatternLabelSize = 11.0f;
constexpr float kJoinSize = 13.0f;
constexpr float kRemoveSlotSize = 9.0f;
constexpr float kAddSlotSize = 10.0f;
constexpr float kDeleteSize = 10.0f;
constexpr float kCountSize = 11.0f;
constexpr float kSummarySize = 12.0f;

constexpr float kHeaderGap = 8.0f;       // below the header row
constexpr float kSummaryGap = 4.0f;      // between the last row and the separator
constexpr float kLabelGap = 4.0f;        // after "P{}", on top of the item spacing
constexpr float kRowPadX = 8.0f;
constexpr float kRowPadY = 5.0f;
constexpr float kRowRadius = 6.0f;
constexpr float kSelectorRadius = 4.0f;
constexpr float kSelectorMinHeight = 22.0f;
constexpr float kListMinWidth = 85.0f;   // content of a drop-down list

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Vertical space in addition to the item spacing.
void gap_below(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points); }

// The card's kept measures are of this workspace, editor shape and fonts.
SelectorSizes::CardKey card_key(const WorkspaceEdits& edits) {
    return {edits.editor.shape_version(), font_state(), edits.workspace.groups.size(),
            edits.workspace.patterns.size(), edits.workspace.patterns.list().data()};
}

// Text drawn by hand at `pos` in the current font: user-given names may
// contain "##", which ImGui would otherwise take for the start of an id.
void draw_plain_text(ImVec2 pos, std::string_view text, ImU32 col) {
    const std::string shown = display_text(text);
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), pos, col, shown.data(),
                                        shown.data() + shown.size());
}

void header(WorkspaceEdits& edits, const ThemePalette& theme) {
    const float width = ImGui::GetContentRegionAvail().x;
    const ImVec2 heading = text_size(txt::kPatternsHeading, 14.0f);
    const ImVec2 subtitle = text_size(txt::kPatternsSubtitle, kSubtitleSize);
    const ImVec2 add = styled_button_size(txt::kAddPattern, outline_button_look(theme.accent));
    MeasuredRow row(std::max({heading.y, subtitle.y, add.y}));
    const float left = ImGui::GetCursorScreenPos().x;
    row.place(heading.x, heading.y);
    section_heading(txt::kPatternsHeading, theme.text_primary);
    row.place(subtitle.x, subtitle.y);
    label(txt::kPatternsSubtitle, kSubtitleSize, theme.text_muted);
    row.place_at(std::max(row.x() + ImGui::GetStyle().ItemSpacing.x, left + width - add.x), add.y);
    // Added at once: the rows below are drawn after the header, so the new
    // row appears in this frame.
    if (outline_button(txt::kAddPattern, theme.accent)) edits.editor.add_pattern(edits.workspace);
    row.finish(width);
}

struct RowSizes {
    float spacing = 0.0f;
    ImVec2 pattern_label, join, remove_slot, add_slot, delete_button, count;
    float line_height = 0.0f;
};

// Slot s's items from its left edge on, the spacing after them not
// included: the join before it, the selector and its removal button.
float slot_span(const RowSizes& sizes, std::size_t s, float selector_width, bool show_remove) {
    float width = selector_width;
    if (s > 0) width += sizes.join.x + sizes.spacing;
    if (show_remove) width += sizes.spacing + sizes.remove_slot.x;
    return width;
}

struct LaidOutRow {
    RowLayout layout;
    float selector_height = kSelectorMinHeight;  // of the tallest selector
};

// Breaks a row of `slots` slots into lines between `slots_left` and
// `slots_right`; `selector_size(s)` gives slot s's selector.
template <typename SelectorSizeOf>
LaidOutRow lay_out_row(std::size_t slots, SelectorSizeOf selector_size, const RowSizes& sizes, bool show_remove,
                       float slots_left, float slots_right) {
    LaidOutRow row;
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    float x = slots_left;
    int line = 0;
    auto place = [&](float width) {
        if (x > slots_left && x + width > slots_right) {
            ++line;
            x = slots_left;
        }
        RowLayout::Place at{x, line};
        x += width + sizes.spacing;
        return at;
    };
    for (std::size_t s = 0; s < slots; ++s) {
        const SelectorSize selector = selector_size(s);
        row.selector_height = std::max(row.selector_height, selector.text_height + 2.0f * pad.y);
        const int line_before = line;
        place(slot_span(sizes, s, selector.width, show_remove));
        // A pattern's positions (8 bytes each in memory) number far fewer than 2^32.
        if (s == 0 || line != line_before) row.layout.line_starts.push_back(static_cast<std::uint32_t>(s));
    }
    row.layout.line_starts.shrink_to_fit();  // a long row's lines are kept
    row.layout.add_slot = place(sizes.add_slot.x);
    row.layout.lines = line + 1;
    return row;
}

// A long row's layout: which of its selectors have the least width is
// found once for the names and fonts `kept` is of, and a new layout (a
// scroll bar shown, a count grown by a digit) reads no other name.
LaidOutRow lay_out_long_row(SelectorSizes::LongRow& kept, const Pattern& pattern, GroupLabels& labels,
                            const RowSizes& sizes, bool show_remove, float slots_left, float slots_right) {
    const float pad = ImGui::GetStyle().FramePadding.x;
    if (kept.least_width_pad != pad) {
        kept.least_width.assign(pattern.size() / 64 + 1, 0);
        for (std::size_t s = 0; s < pattern.size(); ++s)
            if (labels.has_least_width(pattern[s])) kept.least_width[s / 64] |= std::uint64_t{1} << (s % 64);
        kept.least_width_pad = pad;
    }
    const SelectorSize least = labels.least_size();
    return lay_out_row(
        pattern.size(),
        [&](std::size_t s) {
            return (kept.least_width[s / 64] >> (s % 64)) & 1u ? least : labels.selector_size(pattern[s]);
        },
        sizes, show_remove, slots_left, slots_right);
}

// The selector of one position and its drop-down list; a pick is written
// into pattern[s] at once.
void selector(WorkspaceEdits& edits, const Pattern& pattern, std::size_t i, std::size_t s,
              GroupLabels& group_labels, ImVec2 pos, ImVec2 size, const ThemePalette& theme) {
    const std::size_t g = pattern[s];
    const std::string text = group_labels.selector_text(g);
    const std::string popup_id = "sel_" + std::to_string(i) + "_" + std::to_string(s);

    ImGui::SetCursorScreenPos(pos);
    push_font(kSelectorSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kSelectorRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.input_bg));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.hover_bg));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.hover_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, colour(theme.border));
    const bool clicked = ImGui::Button("##selector", size);
    const ImVec2 text_extent = ImGui::CalcTextSize(text.c_str());
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    draw_plain_text({min.x + std::floor((size.x - text_extent.x) * 0.5f),
                     min.y + std::floor((size.y - text_extent.y) * 0.5f)},
                    text, colour(theme.text_primary));
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    pop_font();
    log_last_item(text);

    // While a list is open ImGui blocks the buttons beneath it and closes the
    // list on the press of any click outside it. So a second click on this
    // button only closes its list, and a click on another selector would need
    // a second click to open that one; the press is caught here instead, so
    // one click switches lists (opening a popup replaces the open one).
    if (clicked && !ImGui::IsPopupOpen(popup_id.c_str())) ImGui::OpenPopup(popup_id.c_str());
    const bool other_list_open = !ImGui::IsPopupOpen(popup_id.c_str()) &&
                                 ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
    if (other_list_open && ImGui::IsMouseClicked(0) && ImGui::IsMouseHoveringRect(min, max) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByPopup))
        ImGui::OpenPopup(popup_id.c_str());

    // The list and its labels are made only while it is open, and only the
    // entries in its view: a workspace may hold a million groups.
    if (!ImGui::IsPopupOpen(popup_id.c_str())) return;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The list's content is at least as wide as the button inside the popup's
    // margins and outline, at least 85, and as wide as its longest label.
    const float content = std::max({size.x - 2.0f * style.WindowPadding.x - 2.0f * style.PopupBorderSize, 0.0f,
                                    kListMinWidth, group_labels.widest_label(card_key(edits))});
    // A list taller than the window scrolls, and its bar takes from the
    // entries' width: room is made for it, or the longest labels ran under it.
    const float list_height = static_cast<float>(group_labels.size()) * ImGui::GetTextLineHeightWithSpacing() +
                              2.0f * style.WindowPadding.y;
    const bool scrolls = list_height > ImGui::GetIO().DisplaySize.y - 2.0f * style.DisplaySafeAreaPadding.y;
    const float bar = scrolls ? style.ScrollbarSize : 0.0f;
    ImGui::SetNextWindowPos({min.x, max.y});
    ImGui::SetNextWindowSizeConstraints({content + 2.0f * style.WindowPadding.x + bar, 0.0f}, {FLT_MAX, FLT_MAX});
    if (ImGui::BeginPopup(popup_id.c_str())) {
        const ImU32 text_colour = ImGui::GetColorU32(ImGuiCol_Text);
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(std::min<std::size_t>(group_labels.size(), INT_MAX)));
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                const auto k = static_cast<std::size_t>(row);
                const std::string label = group_labels.label(k);
                ImGui::PushID(row);
                const ImVec2 at = ImGui::GetCursorScreenPos();
                // Width 0: the entry spans the list.
                if (ImGui::Selectable("##entry", k == g, ImGuiSelectableFlags_None, {0.0f, 0.0f}))
                    edits.editor.set_pattern_slot(edits.workspace, i, s, k);
                draw_plain_text(at, label, text_colour);
                log_last_item(label);
                ImGui::PopID();
            }
        }
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

// Whether `kept` was made for this row with these fonts and patterns, and
// only the names (or options) changed since; then the slots whose names
// are not in a block the editor's names share with the kept ones are
// looked at again: the row's layout and count stay when each of them had
// and still has the least width.
bool renamed_only(const SelectorSizes::LongRow& kept, const SelectorSizes::CardKey& key, const WorkspaceEdits& edits,
                  const Pattern& pattern, const GroupLabels& labels) {
    SelectorSizes::CardKey same_shape = key;
    same_shape.shape_version = kept.key.shape_version;
    const NameList& names = edits.editor.shape_names();
    if (same_shape != kept.key || !kept.laid_out || kept.least_width_pad != ImGui::GetStyle().FramePadding.x ||
        !kept.patterns.shares(edits.workspace.patterns) || names.size() != edits.workspace.groups.size() ||
        kept.names.size() != names.size())
        return false;
    for (std::size_t s = 0; s < pattern.size(); ++s) {
        const std::size_t g = pattern[s];
        if (g >= names.size() || names.shares_name(kept.names, g)) continue;
        const bool had_least = (kept.least_width[s / 64] >> (s % 64)) & 1u;
        if (!had_least || !labels.has_least_width(g)) return false;
    }
    return true;
}

// The kept measurements of row `i` when it is a long one: made afresh when
// anything they were made of changed. Null for a short row.
SelectorSizes::LongRow* long_row_of(const WorkspaceEdits& edits, std::size_t i, SelectorSizes* state,
                                    GroupLabels& labels) {
    const Pattern& pattern = edits.workspace.patterns[i];
    if (state == nullptr || pattern.size() < SelectorSizes::kLongRowSlots) return nullptr;
    SelectorSizes::LongRow& kept = state->long_row_for(i);
    const SelectorSizes::CardKey key = card_key(edits);
    const bool same_row = kept.pattern == i && kept.slots == pattern.size();
    if (same_row && kept.key == key) return &kept;
    if (!same_row || !renamed_only(kept, key, edits, pattern, labels)) {
        kept = {};
        kept.pattern = i;
        kept.slots = pattern.size();
        kept.patterns = edits.workspace.patterns;
    }
    kept.key = key;
    kept.names = edits.editor.shape_names();
    return &kept;
}

// The row's layout and the height of its tallest selector: a long row's
// kept one while its edges, spacing and padding stay, else one made now
// (into `fresh` for a short row).
std::pair<const RowLayout*, float> row_layout(SelectorSizes::LongRow* kept, LaidOutRow& fresh, const Pattern& pattern,
                                              GroupLabels& labels, const RowSizes& sizes, bool show_remove,
                                              float slots_left, float slots_right) {
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    const std::array<float, 5> layout_key{slots_left, slots_right, sizes.spacing, pad.x, pad.y};
    if (kept == nullptr) {
        fresh = lay_out_row(
            pattern.size(), [&](std::size_t s) { return labels.selector_size(pattern[s]); }, sizes, show_remove,
            slots_left, slots_right);
        return {&fresh.layout, fresh.selector_height};
    }
    if (!kept->laid_out || kept->layout_key != layout_key) {
        kept->layout = {};  // not kept beside its successor
        LaidOutRow made = lay_out_long_row(*kept, pattern, labels, sizes, show_remove, slots_left, slots_right);
        kept->layout = std::move(made.layout);
        kept->selector_height = made.selector_height;
        kept->layout_key = layout_key;
        kept->laid_out = true;
    }
    return {&kept->layout, kept->selector_height};
}

// Where a row's items go on the screen.
struct RowPlace {
    ImVec2 origin;
    float line_height = 0.0f, line_step = 0.0f;
    float line_top(int line) const { return origin.y + kRowPadY + line * line_step; }
    // Top-left corner of an item of `height` on `line`, vertically centred.
    ImVec2 at(float x, int line, float height) const {
        return {x, line_top(line) + std::floor((line_height - height) * 0.5f)};
    }
};

// The slots on the lines of the row in view (of a pattern long enough to
// wrap over many lines only those are drawn). Returns the slot whose
// removal was clicked.
std::optional<std::size_t> slots_in_view(WorkspaceEdits& edits, std::size_t i, GroupLabels& labels,
                                         const RowSizes& sizes, const RowLayout& layout, const RowPlace& place,
                                         float slots_left, const ThemePalette& theme) {
    const Pattern& pattern = edits.workspace.patterns[i];
    const bool show_remove = pattern.size() != 1;
    const ImDrawList* draw = ImGui::GetWindowDrawList();
    const float view_top = draw->GetClipRectMin().y, view_bottom = draw->GetClipRectMax().y;
    std::optional<std::size_t> removal;
    // The lines only grow down the row: the first one in view is searched for.
    const auto slot_lines = std::views::iota(0, static_cast<int>(layout.line_starts.size()));
    const auto first_in_view = std::ranges::partition_point(
        slot_lines, [&](int line) { return place.line_top(line) + place.line_height < view_top; });
    for (auto line_at = first_in_view; line_at != slot_lines.end() && place.line_top(*line_at) <= view_bottom;
         ++line_at) {
        const int line = *line_at;
        const auto line_index = static_cast<std::size_t>(line);
        // Placed from the line's start by the sums lay_out_row made.
        float next_x = slots_left;
        for (std::size_t s = layout.line_starts[line_index]; s < layout.line_end(line_index, pattern.size()); ++s) {
            const float selector_width = labels.selector_size(pattern[s]).width;
            float x = next_x;
            next_x += slot_span(sizes, s, selector_width, show_remove) + sizes.spacing;
            ImGui::PushID(static_cast<int>(s));
            if (s > 0) {
                ImGui::SetCursorScreenPos(place.at(x, line, sizes.join.y));
                label(txt::kSlotJoin, kJoinSize, theme.accent);
                x += sizes.join.x + sizes.spacing;
            }
            selector(edits, pattern, i, s, labels, place.at(x, line, place.line_height),
                     {selector_width, place.line_height}, theme);
            x += selector_width + sizes.spacing;
            if (show_remove) {
                ImGui::SetCursorScreenPos(place.at(x, line, sizes.remove_slot.y));
                if (text_button(txt::kRemoveSlot, kRemoveSlotSize, theme.text_muted)) removal = s;
            }
            ImGui::PopID();
        }
    }
    return removal;
}

// One pattern row. Returns true when its "삭제" was clicked. A row of many
// positions (a pattern of every group) keeps its count and its layout in
// `state` between frames, and only the slots of the lines in view are
// looked at.
bool pattern_row(WorkspaceEdits& edits, std::size_t i, GroupLabels& labels,
                 KeywordCounts counts, bool show_delete, const ThemePalette& theme,
                 SelectorSizes* state) {
    const Pattern& pattern = edits.workspace.patterns[i];
    SelectorSizes::LongRow* kept = long_row_of(edits, i, state, labels);
    // Taken before the controls: an edit in this row shows from the next frame.
    std::uint64_t count = 0;
    if (kept != nullptr && kept->counted && kept->texts_version == edits.editor.texts_version()) {
        count = kept->count;
    } else {
        count = expected_count(counts, pattern);
        if (kept != nullptr) {
            kept->count = count;
            kept->counted = true;
            kept->texts_version = edits.editor.texts_version();
        }
    }
    const std::string count_text = fill_template(txt::kPatternCount, {format_with_commas(count)});
    const std::string pattern_label = fill_template(txt::kPatternLabel, {std::to_string(i + 1)});
    const bool show_remove = pattern.size() != 1;

    RowSizes sizes;
    sizes.spacing = ImGui::GetStyle().ItemSpacing.x;
    sizes.pattern_label = text_size(pattern_label, kPatternLabelSize);
    sizes.join = text_size(txt::kSlotJoin, kJoinSize);
    // Frameless buttons: measured with the look text_button draws them in.
    sizes.remove_slot = styled_button_size(txt::kRemoveSlot, text_button_look(kRemoveSlotSize, theme.text_muted));
    sizes.add_slot = styled_button_size(txt::kAddSlot, text_button_look(kAddSlotSize, theme.accent));
    sizes.delete_button = styled_button_size(txt::kDeletePattern, text_button_look(kDeleteSize, theme.danger));
    sizes.count = text_size(count_text, kCountSize);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float row_width = ImGui::GetContentRegionAvail().x;
    const float inner_left = origin.x + kRowPadX;
    const float inner_right = origin.x + row_width - kRowPadX;
    const float right_part = sizes.count.x + (show_delete ? sizes.spacing + sizes.delete_button.x : 0.0f);
    const float slots_left = inner_left + sizes.pattern_label.x + sizes.spacing + kLabelGap;
    const float slots_right = inner_right - right_part - sizes.spacing;
    const ImVec2 selector_text_pad = ImGui::GetStyle().FramePadding;
    LaidOutRow fresh;
    const auto [laid_out, tallest_selector] =
        row_layout(kept, fresh, pattern, labels, sizes, show_remove, slots_left, slots_right);
    const RowLayout& layout = *laid_out;
    float selector_height = tallest_selector;
    if (pattern.empty())
        selector_height = std::max(selector_height, text_size(txt::kUnknownGroup, kSelectorSize).y +
                                                        2.0f * selector_text_pad.y);
    sizes.line_height = std::max({selector_height, sizes.add_slot.y, sizes.delete_button.y, sizes.count.y,
                                  sizes.join.y, sizes.pattern_label.y});

    const float line_step = sizes.line_height + ImGui::GetStyle().ItemSpacing.y;
    const float row_height = 2.0f * kRowPadY + layout.lines * sizes.line_height +
                             (layout.lines - 1) * ImGui::GetStyle().ItemSpacing.y;
    if (i % 2 == 1) {
        const StripeColour c = pattern_stripe_colour(theme.input_bg);
        ImGui::GetWindowDrawList()->AddRectFilled(origin, {origin.x + row_width, origin.y + row_height},
                                                  IM_COL32(c.r, c.g, c.b, c.a), kRowRadius);
    }
    const RowPlace place{origin, sizes.line_height, line_step};

    ImGui::PushID(static_cast<int>(i));
    ImGui::SetCursorScreenPos(place.at(inner_left, 0, sizes.pattern_label.y));
    label(pattern_label, kPatternLabelSize, theme.accent);

    const std::optional<std::size_t> pending_slot_removal =
        slots_in_view(edits, i, labels, sizes, layout, place, slots_left, theme);
    if (pending_slot_removal) edits.editor.remove_pattern_slot(edits.workspace, i, *pending_slot_removal);

    ImGui::SetCursorScreenPos(place.at(layout.add_slot.x, layout.add_slot.line, sizes.add_slot.y));
    if (text_button(txt::kAddSlot, kAddSlotSize, theme.accent)) edits.editor.add_pattern_slot(edits.workspace, i);

    bool delete_clicked = false;
    float right_x = inner_right;
    if (show_delete) {
        right_x -= sizes.delete_button.x;
        ImGui::SetCursorScreenPos(place.at(right_x, 0, sizes.delete_button.y));
        delete_clicked = text_button(txt::kDeletePattern, kDeleteSize, theme.danger);
        right_x -= sizes.spacing;
    }
    ImGui::SetCursorScreenPos(place.at(right_x - sizes.count.x, 0, sizes.count.y));
    label(count_text, kCountSize, theme.text_secondary);
    ImGui::PopID();

    // Reserve the whole row so the next item goes below its frame.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy({row_width, row_height});
    return delete_clicked;
}

// The height of a row out of view, without laying it out, when it surely
// takes one line: its selectors fit even beside the widest label "P{n}" and
// the widest count any row can show. Otherwise nothing, and the row is laid
// out as if drawn.
class HiddenRowCheck {
public:
    HiddenRowCheck(std::size_t patterns, bool show_delete, const ThemePalette& theme) {
        const ImGuiStyle& style = ImGui::GetStyle();
        spacing_ = style.ItemSpacing.x;
        pad_ = style.FramePadding;
        join_ = text_size(txt::kSlotJoin, kJoinSize);
        remove_ = styled_button_size(txt::kRemoveSlot, text_button_look(kRemoveSlotSize, theme.text_muted));
        add_ = styled_button_size(txt::kAddSlot, text_button_look(kAddSlotSize, theme.accent));
        const ImVec2 delete_button =
            styled_button_size(txt::kDeletePattern, text_button_look(kDeleteSize, theme.danger));
        // Without kerning a number is at most as wide as its widest digit repeated.
        const std::size_t digits = std::to_string(patterns).size();
        float widest_label = 0.0f;
        for (char d = '0'; d <= '9'; ++d)
            widest_label = std::max(
                widest_label, text_size(fill_template(txt::kPatternLabel, {std::string(digits, d)}), kPatternLabelSize).x);
        const ImVec2 widest_count =
            text_size(fill_template(txt::kPatternCount, {format_with_commas(UINT64_MAX)}), kCountSize);
        const float row_width = ImGui::GetContentRegionAvail().x;
        slots_width_ = row_width - 2.0f * kRowPadX - widest_label - spacing_ - kLabelGap - widest_count.x -
                       (show_delete ? spacing_ + delete_button.x : 0.0f) - spacing_;
        single_text_height_ = text_size(txt::kUnknownGroup, kSelectorSize).y;
        const float line = std::max({std::max(kSelectorMinHeight, single_text_height_ + 2.0f * pad_.y), add_.y,
                                     delete_button.y, widest_count.y, join_.y,
                                     text_size(txt::kPatternLabel, kPatternLabelSize).y});
        one_line_height = 2.0f * kRowPadY + line;
    }

    std::optional<float> height(const Pattern& pattern, GroupLabels& labels) const {
        const bool show_remove = pattern.size() != 1;
        float x = 0.0f;
        for (std::size_t s = 0; s < pattern.size(); ++s) {
            const SelectorSize selector = labels.selector_size(pattern[s]);
            if (selector.text_height != single_text_height_) return std::nullopt;  // a name of several lines
            x += selector.width + spacing_;
            if (s > 0) x += join_.x + spacing_;
            if (show_remove) x += spacing_ + remove_.x;
            if (x > slots_width_) return std::nullopt;
        }
        if (!pattern.empty() && x + add_.x > slots_width_) return std::nullopt;
        return one_line_height;
    }

    float one_line_height = 0.0f;
    // Everything height() reads besides the pattern and the labels.
    std::array<float, 12> geometry() const {
        return {spacing_,  pad_.x,  pad_.y,  join_.x,      join_.y,           remove_.x,
                remove_.y, add_.x,  add_.y,  slots_width_, single_text_height_, one_line_height};
    }

private:
    float spacing_ = 0.0f;
    ImVec2 pad_, join_, remove_, add_;
    float slots_width_ = 0.0f;
    float single_text_height_ = 0.0f;
};

}  // namespace

StripeColour pattern_stripe_colour(Rgb input_bg) {
    const PremultipliedRgba p = fade_in_linear_light(input_bg, 0.3);  // alpha 77
    // Straight alpha: the premultiplied channel divided by the alpha.
    auto straight = [&](std::uint8_t v) { return to_byte(v * 255.0f / p.a); };
    return {straight(p.r), straight(p.g), straight(p.b), p.a};
}

// Which rows surely take one line, made again when the shape, the fonts,
// the row geometry or the pattern list changed since `kept` was made.
const SelectorSizes::OneLineRows& one_line_rows(const WorkspaceEdits& edits, const HiddenRowCheck& hidden,
                                                GroupLabels& labels, SelectorSizes::OneLineRows& kept) {
    const SelectorSizes::CardKey key = card_key(edits);
    if (kept.key == key && kept.geometry == hidden.geometry()) return kept;
    const std::vector<Pattern>& patterns = edits.workspace.patterns;
    kept.bits.assign(patterns.size() / 64 + 1, 0);
    for (std::size_t i = 0; i < patterns.size(); ++i)
        if (hidden.height(patterns[i], labels)) kept.bits[i / 64] |= std::uint64_t{1} << (i % 64);
    kept.key = key;
    kept.geometry = hidden.geometry();
    return kept;
}

// The expected results of all the patterns, counted again when a group
// text, the number of groups or the patterns changed since `kept` was
// counted (a copy of the list shares it only while it is unchanged).
std::uint64_t total_expected(const WorkspaceEdits& edits, KeywordCounts counts,
                             SelectorSizes::Total& kept) {
    const std::uint64_t texts = edits.editor.texts_version();
    if (kept.texts_version != texts || kept.groups != edits.workspace.groups.size() ||
        !kept.patterns.shares(edits.workspace.patterns))
        kept = {edits.workspace.patterns, edits.workspace.groups.size(), texts,
                expected_count(counts, edits.workspace.patterns)};
    return kept.value;
}

void draw_pattern_card(WorkspaceEdits edits, const ThemePalette& theme, GroupTextCounts* text_counts,
                       SelectorSizes* selector_sizes) {
    const Workspace& workspace = edits.workspace;
    header(edits, theme);
    gap_below(kHeaderGap);

    SelectorSizes this_frame;
    GroupLabels labels(workspace.groups, selector_sizes != nullptr ? *selector_sizes : this_frame);
    std::vector<std::uint64_t> own_counts;
    if (text_counts == nullptr) own_counts = keyword_counts(workspace.groups);
    const KeywordCounts counts =
        text_counts != nullptr ? text_counts
                                     ->summary(workspace.groups, edits.editor.text_revisions(workspace),
                                               edits.editor.texts_version())
                                     .keywords
                               : own_counts;
    const std::size_t count_at_start = workspace.patterns.size();
    const bool show_delete = count_at_start > 1;
    std::optional<std::size_t> pending_pattern_removal;
    // Rows out of view are not drawn: one that surely fits on one line is
    // only counted into the space left for it, and consecutive ones share
    // one reservation.
    const HiddenRowCheck hidden(workspace.patterns.size(), show_delete, theme);
    const ImDrawList* draw = ImGui::GetWindowDrawList();
    const float view_top = draw->GetClipRectMin().y, view_bottom = draw->GetClipRectMax().y;
    const float spacing_y = ImGui::GetStyle().ItemSpacing.y;
    float skipped = 0.0f;  // height of the hidden rows not yet reserved, with the spacing between them
    auto reserve_skipped = [&] {
        if (skipped <= 0.0f) return;
        ImGui::Dummy({ImGui::GetContentRegionAvail().x, skipped - spacing_y});
        skipped = 0.0f;
    };
    SelectorSizes::OneLineRows no_rows;
    const SelectorSizes::OneLineRows& one_line =
        one_line_rows(edits, hidden, labels, selector_sizes != nullptr ? selector_sizes->one_line_rows : no_rows);
    const float row_step = hidden.one_line_height + spacing_y;
    for (std::size_t i = 0; i < workspace.patterns.size();) {
        const float top = ImGui::GetCursorScreenPos().y + skipped;
        if ((top > view_bottom || top + hidden.one_line_height < view_top) && one_line.has(i)) {
            // A run of one-line rows out of view is passed over at once:
            // below the view all of it, above it those that stay above.
            const std::size_t run = one_line.run_end(i) - i;
            std::size_t rows = run;
            if (top <= view_bottom) {
                const double above = std::floor((view_top - top - hidden.one_line_height) / row_step);
                rows = std::clamp<std::size_t>(above > 0.0 ? static_cast<std::size_t>(above) : 0, 1, run);
            }
            skipped += static_cast<float>(rows) * row_step;
            i += rows;
            continue;
        }
        reserve_skipped();
        if (pattern_row(edits, i, labels, counts, show_delete, theme, selector_sizes)) pending_pattern_removal = i;
        ++i;
    }
    reserve_skipped();
    if (pending_pattern_removal) edits.editor.remove_pattern(edits.workspace, *pending_pattern_removal);

    gap_below(kSummaryGap);
    // After the removal, so a deletion shows in this frame's summary.
    SelectorSizes::Total no_total;
    const std::uint64_t total = total_expected(edits, counts, text_counts != nullptr && selector_sizes != nullptr
                                                                  ? selector_sizes->total
                                                                  : no_total);
    separator_line();
    label(fill_template(txt::kPatternsSummary,
                        {std::to_string(workspace.patterns.size()), format_with_commas(total)}),
          kSummarySize, theme.text_secondary);
}

}  // namespace kalvo::ui
