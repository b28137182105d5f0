// The words of a table offer.
#include "ui/main_view/table_offer_text.hpp"

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

std::string split_groups_text(std::size_t target, std::size_t columns) {
    const GroupRange range = split_group_range(target, columns);
    // A split that stays within one group has equal ends, so it reads "3" rather than "3–3".
    if (range.first == range.last) return std::to_string(range.first);
    return fill_template(text::kGroupRange, {std::to_string(range.first), std::to_string(range.last)});
}

std::string table_offer_question(const TableOffer& offer) {
    const std::string columns = format_with_commas(offer.table.column_count());
    const std::string rows = format_with_commas(offer.table.row_count);
    // Uses the raw column count, not the comma-formatted string above, because the group range is
    // computed from it and the current target.
    const std::string groups = split_groups_text(offer.options.target, offer.table.column_count());
    // The file wording takes the name as an extra first argument, which moves columns, rows and
    // groups one place along.
    if (offer.source == TableOffer::Source::File)
        return fill_template(text::kTableFileQuestion, {offer.file_name, columns, rows, groups});
    return fill_template(text::kTableQuestion, {columns, rows, groups});
}

}  // namespace kalvo::ui
