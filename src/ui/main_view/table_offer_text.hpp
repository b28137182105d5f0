// The words of a table offer: the bar's question and the groups a split
// fills, shared by the bar and the split's toast.
#pragma once

#include <cstddef>
#include <string>

#include "app/table_offer.hpp"

namespace kalvo::ui {

// "3" or "1–3": the groups a table of `columns` columns fills from `target` on.
std::string split_groups_text(std::size_t target, std::size_t columns);

// The bar's question: "표 형식 (3열 × 2,000행)을 그룹 1–3에 나눠 넣을까요?",
// with the file's name in front for a file.
std::string table_offer_question(const TableOffer& offer);

}  // namespace kalvo::ui
