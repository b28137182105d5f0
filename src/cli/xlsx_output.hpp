// kalvo-combine's XLSX output: "--format xlsx" writes a workbook to the
// --output file (never to standard output: a workbook is a zip archive).
#pragma once

#include <string>

#include "core/combinator/result_list.hpp"

namespace kalvo::cli {

// The workbook written to `path`, results split across sheets when more
// than one holds and `split_sheets` is set. 0 on success; otherwise prints
// one line naming the problem and gives 1.
int write_xlsx_output(const ResultList& results, const std::string& path, bool split_sheets);

}  // namespace kalvo::cli
