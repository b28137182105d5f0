// The table offer bar: question, sheet chips, preview rows, choices, buttons.
#include "ui/main_view/table_offer_bar.hpp"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "core/text_template.hpp"
#include "platform/utf8_path.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/chips.hpp"
#include "ui/main_view/run_progress.hpp"
#include "ui/main_view/table_offer_text.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

constexpr float kQuestionSize = 13.0f;
constexpr float kCheckSize = 12.0f;
constexpr std::size_t kPreviewRows = 5;
constexpr std::size_t kPreviewColumns = 8;
constexpr std::size_t kSheetChips = 12;  // a workbook with more sheets shows its first ones
constexpr std::size_t kPreviewCellBytes = 60;

// At most `bytes` bytes of a cell, cut at a character boundary.
std::string shortened(std::string_view cell, std::size_t bytes) {
    // The limit counts bytes, not characters, and the ellipsis comes on top of it. A cell of
    // exactly `bytes` bytes is returned whole.
    if (cell.size() <= bytes) return std::string(cell);
    // `cell[end]` is the first byte left out, in range because the cell is longer than `bytes`.
    // While it is a UTF-8 continuation byte the cut moves back. With a limit of 60, one ASCII
    // letter followed by three-byte syllables has a syllable at bytes 58 to 60, so the cut moves
    // from 60 to 58 and drops it whole.
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(cell[end]) & 0xC0) == 0x80) --end;
    return std::string(cell.substr(0, end)) + "…";
}

bool primary_button(std::string_view label, const ThemePalette& theme) {
    ButtonLook look;
    look.font_size = 12.0f;
    look.text = kWhite;
    look.filled = true;
    look.fill = theme.accent;
    look.rounding = 6.0f;
    return styled_button(label, look);
}

void draw_sheet_chips(TableOffer& offer, const ThemePalette& theme, TableOfferChoice& choice) {
    // A single sheet leaves nothing to choose, so `choice.sheet` keeps its default.
    if (offer.sheet_names.size() < 2) return;
    label(text::kSheetLabel, kCheckSize, theme.text_secondary);
    for (std::size_t s = 0; s < std::min(offer.sheet_names.size(), kSheetChips); ++s) {
        ImGui::SameLine();
        // The index keeps the ImGui IDs of sheets with equal labels apart.
        ImGui::PushID(static_cast<int>(s));
        const std::string& name = offer.sheet_names[s];
        // A nameless sheet shows its position counted from 1. A click only reports the index:
        // `offer.sheet` stays as it is here, and so does the highlighted chip.
        if (choice_chip(name.empty() ? std::to_string(s + 1) : name, s == offer.sheet, theme)) choice.sheet = s;
        ImGui::PopID();
    }
}

// The first rows as they will be split: the header row (when ticked) in
// the accent colour, the cells' text shortened.
void draw_preview(const TableOffer& offer, const ThemePalette& theme) {
    const std::size_t columns = std::min(offer.table.column_count(), kPreviewColumns);
    const std::size_t rows = std::min(offer.table.row_count, kPreviewRows);
    // ImGui asserts on a table of zero columns, so an empty table must return before BeginTable.
    if (columns == 0 || rows == 0) return;
    const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_SizingStretchSame;
    if (!ImGui::BeginTable("##table_preview", static_cast<int>(columns), flags)) return;
    // Cells are user text: drawn in the body font, the size user text's
    // glyphs are made at.
    for (std::size_t r = 0; r < rows; ++r) {
        ImGui::TableNextRow();
        // The checkbox is drawn after the preview, so a change of the tick recolours this row in
        // the next frame.
        const bool header = r == 0 && offer.options.header_as_names;
        for (std::size_t c = 0; c < columns; ++c) {
            ImGui::TableSetColumnIndex(static_cast<int>(c));
            const std::string cell = shortened(offer.table.cell(r, c), kPreviewCellBytes);
            ImGui::PushStyleColor(ImGuiCol_Text, colour(header ? theme.accent : theme.text_primary));
            // Drawn unformatted, so a percent sign in a cell is not read as a format specifier.
            ImGui::TextUnformatted(cell.c_str(), cell.c_str() + cell.size());
            ImGui::PopStyleColor();
        }
    }
    ImGui::EndTable();
}

void draw_choices(TableOffer& offer, const ThemePalette& theme) {
    // Both chips show the same bool, so clicking the one already chosen changes nothing.
    if (choice_chip(text::kAppendChoice, !offer.options.replace, theme)) offer.options.replace = false;
    ImGui::SameLine();
    if (choice_chip(text::kReplaceChoice, offer.options.replace, theme)) offer.options.replace = true;
    ImGui::SameLine(0.0f, 16.0f);
    const std::string shown = display_label(text::kHeaderNamesCheck);
    push_font(kCheckSize);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(theme.text_primary));
    // Writes straight into the offer, while a sheet or button click is returned in the choice.
    ImGui::Checkbox(shown.c_str(), &offer.options.header_as_names);
    ImGui::PopStyleColor();
    pop_font();
    log_last_item(text::kHeaderNamesCheck);
}

// "그룹 1–3에 나눠 넣는 중… 42%" beside a bar, as a run's progress is shown.
void draw_split_progress(const TableSplitJob& job, const ThemePalette& theme) {
    const double fraction = std::clamp(job.fraction(), 0.0, 1.0);
    // The cast rounds down: 0.999 shows 99%, and 100% appears only at a fraction of 1.
    const std::string percent = std::to_string(static_cast<int>(fraction * 100.0)) + "%";
    draw_progress_row(fill_template(text::kSplitting, {split_groups_text(job.target, job.columns), percent}), fraction,
                      theme, {});
}

}  // namespace

// Draws one of three states: a running split hides a file import, and either hides the offer. The
// offer's options are edited in place, while clicks on sheets and buttons go back to the caller,
// so the two progress states return an untouched choice.
TableOfferChoice draw_table_offer_bar(CombinatorApp& app, const ThemePalette& theme) {
    TableOfferChoice choice;
    // Returns before the card is begun, so no empty card is drawn. Past this check, each return
    // has to call end_card first.
    if (!app.table_offer && !app.table_import && !app.table_split) return choice;
    begin_card("##table_offer", theme);
    if (app.table_split) {
        draw_split_progress(*app.table_split, theme);
        end_card();
        return choice;
    }
    if (app.table_import) {
        label(fill_template(text::kImporting, {path_to_utf8(app.table_import->path.filename())}), kQuestionSize,
              theme.text_secondary);
        end_card();
        return choice;
    }
    // Not null here: at least one of the three is set, and the other two have returned above.
    TableOffer& offer = *app.table_offer;
    label(table_offer_question(offer), kQuestionSize, theme.text_primary);
    if (offer.source == TableOffer::Source::File) {
        draw_sheet_chips(offer, theme, choice);
        draw_preview(offer, theme);
    }
    draw_choices(offer, theme);
    choice.split = primary_button(text::kSplitButton, theme);
    ImGui::SameLine();
    // The second button depends on the source: a paste can go in as plain text, a file offer can
    // be cancelled.
    if (offer.source == TableOffer::Source::Paste)
        choice.plain = secondary_button(text::kPastePlainButton, theme);
    else
        choice.dismiss = secondary_button(text::kImportCancel, theme);
    end_card();
    return choice;
}

}  // namespace kalvo::ui
