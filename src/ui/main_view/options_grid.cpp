// The options grid of the options card: separator chips and the custom
// separator field, prefix and suffix fields, the duplicate-removal and sort
// chips and the two length limits. Every control hands its change to the
// edit layer at once.
#include "ui/main_view/options_grid.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <imgui_internal.h>

#include "ui/fonts.hpp"
#include "ui/main_view/edit_reports.hpp"
#include "ui/main_view/chips.hpp"
#include "ui/main_view/row_layout.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/text_field.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

namespace txt = kalvo::ui::text;

constexpr float kRowLabelSize = 12.0f;
constexpr float kCaptionSize = 11.0f;
constexpr float kCustomFieldWidth = 50.0f;
constexpr float kAffixFieldWidth = 150.0f;
// Gaps are in addition to the style's item spacing.
constexpr float kAffixGap = 20.0f;
constexpr float kLengthGap = 12.0f;
constexpr std::int64_t kMinCharsLimit = 100;
constexpr std::int64_t kMaxCharsLimit = 1000;

struct SeparatorPreset {
    std::string_view label;
    std::string_view value;
};

constexpr std::array<SeparatorPreset, 5> kPresets = {{
    {txt::kSepSpace, " "},
    {txt::kSepNone, ""},
    {txt::kSepComma, ", "},
    {txt::kSepDash, "-"},
    {txt::kSepUnderscore, "_"},
}};

// Height of a grid row: its tallest item, a chip or a field.
float row_height() { return std::max(chip_size(txt::kSepSpace).y, field_height()); }

void row_label(std::string_view text, const ThemePalette& theme) {
    MeasuredRow row(row_height());
    ImVec2 size = text_size(text, kRowLabelSize);
    row.place(size.x, size.y);
    label(text, kRowLabelSize, theme.text_secondary);
    row.finish(0.0f);
}

void placed_label(MeasuredRow& row, std::string_view text, float size, Rgb rgb, float extra_gap = 0.0f) {
    ImVec2 s = text_size(text, size);
    row.place(s.x, s.y, extra_gap);
    label(text, size, rgb);
}

void separator_row(WorkspaceEdits& edits, bool& custom_mode, const ThemePalette& theme) {
    MeasuredRow row(row_height());
    for (const SeparatorPreset& preset : kPresets) {
        // Evaluated per chip, so a click shows on the chips drawn after it.
        bool selected = !custom_mode && edits.workspace.options.separator == preset.value;
        row.place(chip_size(preset.label).x, chip_size(preset.label).y);
        if (choice_chip(preset.label, selected, theme)) {
            edits.editor.set_separator(edits.workspace, std::string(preset.value));
            custom_mode = false;
        }
    }
    row.place(chip_size(txt::kSepCustom).x, chip_size(txt::kSepCustom).y);
    if (choice_chip(txt::kSepCustom, custom_mode, theme)) custom_mode = true;
    if (custom_mode) {
        row.place(kCustomFieldWidth, field_height());
        option_text_field(edits, "##separator", {TextKind::Separator}, txt::kSepCustomHint, kCustomFieldWidth, theme);
    }
    row.finish(0.0f);
}

void affix_row(WorkspaceEdits& edits, const ThemePalette& theme) {
    MeasuredRow row(row_height());
    row.place(kAffixFieldWidth, field_height());
    option_text_field(edits, "##prefix", {TextKind::Prefix}, txt::kPrefixHint, kAffixFieldWidth, theme);
    placed_label(row, txt::kSuffixLabel, kRowLabelSize, theme.text_secondary, kAffixGap);
    row.place(kAffixFieldWidth, field_height());
    option_text_field(edits, "##suffix", {TextKind::Suffix}, txt::kSuffixHint, kAffixFieldWidth, theme);
    row.finish(0.0f);
}

// A whole number as typed: optional sign, digits, surrounding spaces. Too
// large a number counts as the far end of its sign; anything else ("1e3",
// "0x10", "") is not a number.
std::optional<std::int64_t> parse_whole_number(std::string_view typed) {
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    typed = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    const bool negative = typed.front() == '-';
    if (typed.front() == '+' || typed.front() == '-') typed.remove_prefix(1);
    if (typed.empty() || typed.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), magnitude);
    if (error == std::errc::result_out_of_range) magnitude = std::numeric_limits<std::int64_t>::max();
    return negative ? -magnitude : magnitude;
}

// The length field while the user types into it: the text as typed, taken
// as the value while it is a whole number (clamped to [0, limit]); while it
// is not, the value from before typing stands.
void typed_length(const char* id, ImGuiID item, float width, std::int64_t& edited, std::int64_t before,
                  std::int64_t limit) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect frame(pos, {pos.x + width, pos.y + ImGui::GetFrameHeight()});
    ImGui::ItemSize(frame, ImGui::GetStyle().FramePadding.y);
    if (!ImGui::ItemAdd(frame, item, &frame, ImGuiItemFlags_Inputable)) return;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(edited));
    // No character filter: "1e3" stays visible as typed and is refused.
    if (!ImGui::TempInputText(frame, item, id, buffer, sizeof buffer, ImGuiInputTextFlags_AutoSelectAll)) return;
    const std::optional<std::int64_t> number = parse_whole_number(buffer);
    edited = number ? std::clamp<std::int64_t>(*number, 0, limit) : before;
}

// A whole-number field for a length limit, "{prefix}{value}" inside. A click
// (press and release without moving) starts typing; dragging sideways
// changes the value by one per point, counted from where the press was.
// Edited through a signed copy so that a negative number clamps to 0
// instead of wrapping around to the upper limit.
std::optional<std::size_t> length_field(MeasuredRow& row, const char* id, std::size_t value,
                                        std::string_view prefix, std::int64_t limit) {
    const std::string format = std::string(prefix) + "%lld";
    const float width = ImGui::CalcTextSize((std::string(prefix) + std::to_string(limit)).c_str()).x +
                        2.0f * ImGui::GetStyle().FramePadding.x;
    constexpr auto kLargest = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());
    const std::int64_t shown = static_cast<std::int64_t>(std::min(value, kLargest));
    std::int64_t edited = shown;
    const std::int64_t lo = 0;
    const std::int64_t hi = limit;
    row.place(width, field_height());
    const ImGuiID item = ImGui::GetID(id);
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID before_key = ImHashStr("kalvo.length_before", 0, item);
    ImGuiIO& io = ImGui::GetIO();
    if (ImGui::TempInputIsActive(item)) {
        typed_length(id, item, width, edited, storage.GetInt(before_key), limit);
    } else {
        ImGui::SetNextItemWidth(width);
        const bool click_types = io.ConfigDragClickToInputText;
        io.ConfigDragClickToInputText = true;
        ImGui::DragScalar(id, ImGuiDataType_S64, &edited, 1.0f, &lo, &hi, format.c_str(),
                          ImGuiSliderFlags_AlwaysClamp);
        io.ConfigDragClickToInputText = click_types;
        if (ImGui::IsItemActivated()) storage.SetInt(before_key, static_cast<int>(std::min<std::int64_t>(edited, hi)));
        // ImGui starts a drag only past a small threshold and then counts
        // from there, losing the first points; the drag counts from the press.
        const bool dragging = ImGui::IsItemActive() && !ImGui::TempInputIsActive(item) && io.MouseDown[0] &&
                              ImGui::IsMouseDragPastThreshold(0, io.MouseDragThreshold * 0.5f);
        if (dragging) {
            const auto moved = static_cast<std::int64_t>(std::lround(io.MousePos.x - io.MouseClickedPos[0].x));
            edited = std::clamp<std::int64_t>(storage.GetInt(before_key) + moved, lo, hi);
        }
    }
    log_last_item(id);
    if (edited == shown) return std::nullopt;
    return static_cast<std::size_t>(std::clamp(edited, lo, hi));
}

void length_limit(WorkspaceEdits& edits, MeasuredRow& row, const char* id, TextTarget target, std::size_t value,
                  std::string_view prefix, std::int64_t limit) {
    if (const std::optional<std::size_t> edited = length_field(row, id, value, prefix, limit))
        edits.editor.set_length_limit(edits.workspace, target, *edited, edits.now);
    report_field_in_use(edits, id, target);
}

void options_row(WorkspaceEdits& edits, const ThemePalette& theme) {
    const CombineOptions& options = edits.workspace.options;
    MeasuredRow row(row_height());
    row.place(chip_size(txt::kDedupChip).x, chip_size(txt::kDedupChip).y);
    if (toggle_chip(txt::kDedupChip, options.dedup_enabled, theme))
        edits.editor.set_switch(edits.workspace, OptionSwitch::Dedup, !options.dedup_enabled);
    row.place(chip_size(txt::kSortChip).x, chip_size(txt::kSortChip).y);
    if (toggle_chip(txt::kSortChip, options.sort_enabled, theme))
        edits.editor.set_switch(edits.workspace, OptionSwitch::Sort, !options.sort_enabled);
    placed_label(row, txt::kLengthLabel, kCaptionSize, theme.text_muted, kLengthGap);
    length_limit(edits, row, "##min_chars", {TextKind::MinChars}, options.min_chars, txt::kMinPrefix, kMinCharsLimit);
    placed_label(row, txt::kLengthTilde, kCaptionSize, theme.text_muted);
    length_limit(edits, row, "##max_chars", {TextKind::MaxChars}, options.max_chars, txt::kMaxPrefix, kMaxCharsLimit);
    row.finish(0.0f);
}

}  // namespace

void draw_options_grid(WorkspaceEdits edits, bool& custom_separator_mode, const ThemePalette& theme) {
    // Cell padding on each side: 12 points between the columns, 8 between rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, {6.0f, 4.0f});
    if (ImGui::BeginTable("##options_grid", 2, ImGuiTableFlags_None)) {
        ImGui::TableSetupColumn("##row_label", ImGuiTableColumnFlags_WidthFixed);
        ImGui::TableSetupColumn("##row_controls", ImGuiTableColumnFlags_WidthStretch);
        const std::array<std::string_view, 3> labels = {txt::kSeparatorRow, txt::kPrefixRow, txt::kOptionsRow};
        for (int r = 0; r < 3; ++r) {
            ImGui::TableNextRow();
            // Rows 0 and 2 get the faint background, like striped grid rows.
            if (r % 2 == 0) ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, colour(theme.card));
            ImGui::TableSetColumnIndex(0);
            row_label(labels[r], theme);
            ImGui::TableSetColumnIndex(1);
            if (r == 0) separator_row(edits, custom_separator_mode, theme);
            if (r == 1) affix_row(edits, theme);
            if (r == 2) options_row(edits, theme);
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace kalvo::ui
