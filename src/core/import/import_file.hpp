// Opening a spreadsheet file as a table: CSV and TSV (any encoding of
// text_decoding.hpp) or an XLSX workbook, chosen by the file's extension.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/import/import_problem.hpp"
#include "core/import/table.hpp"
#include "core/import/text_decoding.hpp"

namespace kalvo {

enum class TableFileKind : std::uint8_t { None, Delimited, Xlsx };

// The largest file an import reads: 512 MiB.
inline constexpr std::size_t kMaxImportBytes = std::size_t{512} << 20;

// By extension, case-insensitive: .csv, .tsv and .txt are delimited text,
// .xlsx a workbook.
TableFileKind table_file_kind(const std::filesystem::path& path);

struct ImportedTable {
    ImportProblem problem = ImportProblem::None;
    std::string detail;                    // Unreadable: the system's reason
    Table table;
    std::vector<std::string> sheet_names;  // XLSX only
    std::size_t sheet = 0;                 // XLSX: the sheet read
    TextEncoding encoding = TextEncoding::Utf8;  // delimited text only
    char delimiter = ',';                        // delimited text only
};

// Delimited text: commas for .csv unless its first line holds tabs and no
// comma (spreadsheets save "Unicode text" with tabs), tabs otherwise.
ImportedTable read_delimited_table(std::string_view bytes, bool comma_separated);

ImportedTable import_table_bytes(std::string_view bytes, TableFileKind kind, bool comma_separated,
                                 std::size_t sheet = 0);
ImportedTable import_table_file(const std::filesystem::path& path, std::size_t sheet = 0);

}  // namespace kalvo
