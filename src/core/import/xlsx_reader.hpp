// Reading the cells of one sheet of an XLSX workbook (as spreadsheet
// programs and libxlsxwriter write them): shared strings, inline strings,
// formula results and numbers as the General format shows them. The file
// is untrusted: every part is unpacked as a stream with its size checked,
// and the table obeys the limits of table.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/import_problem.hpp"
#include "core/import/table.hpp"

namespace kalvo {

// Unpacked bytes beyond which a part counts as a zip bomb when it also
// unpacks to more than kXlsxBombRatio times its packed size; beyond
// kXlsxMaxUnpacked in all, any workbook does.
inline constexpr std::uint64_t kXlsxBombFloor = std::uint64_t{16} << 20;
inline constexpr std::uint64_t kXlsxBombRatio = 400;
inline constexpr std::uint64_t kXlsxMaxUnpacked = std::uint64_t{4} << 30;

struct XlsxSheetTable {
    ImportProblem problem = ImportProblem::None;
    std::vector<std::string> sheet_names;  // in workbook order
    std::size_t sheet = 0;                 // the sheet read
    Table table;
};

// The cells of sheet `sheet` (0: the first) of the workbook in `bytes`.
XlsxSheetTable read_xlsx(std::string_view bytes, std::size_t sheet = 0);

// A number cell's stored value as the General format shows it: at most
// 15 significant digits ("0.30000000000000004" shows as "0.3").
std::string number_as_shown(std::string_view stored);

}  // namespace kalvo
