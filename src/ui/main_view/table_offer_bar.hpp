// The bar under the group card offering to split a spreadsheet table into
// groups (not a modal dialog: the rest of the window stays usable). For a
// file it also shows the first rows and, for a workbook, its sheets.
#pragma once

#include <cstddef>
#include <optional>

#include "app/combinator_app.hpp"

namespace kalvo::ui {

// What the user chose in the bar this frame; the offer's own choices
// (append or replace, header row) are edited in place.
struct TableOfferChoice {
    bool split = false;                 // "나눠 넣기"
    bool plain = false;                 // "그대로 붙여넣기"
    bool dismiss = false;               // "취소"
    std::optional<std::size_t> sheet;   // another sheet of the workbook
};

// Draws nothing without an offer or a file being read.
TableOfferChoice draw_table_offer_bar(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
