// Result lists as XLSX workbooks, written with libxlsxwriter in its
// constant-memory mode: each row goes to disk as it is written, so a sheet
// of a million results costs no more memory than a small one. Each sheet
// holds "keyword" in A1 and the results below it, in order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/combinator/result_list.hpp"
#include "core/export/result_text.hpp"

namespace kalvo {

// Rows of one sheet, the header row included.
inline constexpr std::size_t kXlsxSheetRows = 1'048'576;
inline constexpr std::size_t kXlsxResultsPerSheet = kXlsxSheetRows - 1;
// The most characters a spreadsheet cell holds.
inline constexpr std::size_t kXlsxMaxCellChars = 32'767;

inline bool results_fit_one_sheet(std::size_t result_count) { return result_count <= kXlsxResultsPerSheet; }
inline std::size_t xlsx_sheets_needed(std::size_t result_count) {
    return result_count == 0 ? 1 : (result_count + kXlsxResultsPerSheet - 1) / kXlsxResultsPerSheet;
}

// Writes the workbook (to a temporary file beside `path`, renamed over it
// when complete). More results than one sheet holds are written across
// sheets when `split_sheets` is set and refused otherwise. `progress` (may
// be null) counts the results written so far. Outcomes as
// write_result_file's.
ExportOutcome write_results_xlsx(const std::filesystem::path& path, const ResultList& results, bool split_sheets,
                                 std::atomic<std::uint64_t>* progress = nullptr);

}  // namespace kalvo
