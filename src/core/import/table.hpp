// A table of text cells read from a spreadsheet: pasted from its clipboard,
// or imported from a CSV, TSV or XLSX file. Stored by column, keeping only
// the cells that hold text, so a hostile file naming cell XFD1048576 costs
// one cell, not a billion empty ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

// The largest sheet spreadsheets write; tables beyond it are refused.
inline constexpr std::size_t kMaxTableRows = 1'048'576;
inline constexpr std::size_t kMaxTableColumns = 16'384;
// Cells with text a table may hold: bounds the memory of any import
// (about 40 bytes a cell before its text).
inline constexpr std::size_t kMaxTableCells = 20'000'000;

struct TableCell {
    std::uint32_t row = 0;  // zero-based
    std::string text;       // never empty
};

struct Table {
    // columns[k]: the non-empty cells of column k, by ascending row.
    std::vector<std::vector<TableCell>> columns;
    std::size_t row_count = 0;   // rows seen, the empty ones between others included
    std::size_t cell_count = 0;  // cells with text, all columns

    std::size_t column_count() const { return columns.size(); }
    // The text of one cell; empty where the table has none.
    std::string_view cell(std::size_t row, std::size_t column) const;
};

// Builds a Table from cells arriving in any order, enforcing the limits.
class TableBuilder {
public:
    enum class Status : std::uint8_t { Ok, TooLarge };

    // Records a cell; empty text is not stored. TooLarge once a limit is passed.
    Status add(std::size_t row, std::size_t column, std::string text);
    // Counts a row as seen even if all its cells are empty.
    Status see_row(std::size_t row);
    bool too_large() const { return too_large_; }
    // The finished table, each column sorted by row.
    Table finish();

private:
    Table table_;
    bool sorted_ = true;
    bool too_large_ = false;
};

// What a spreadsheet does to a cell it puts between quotes: the cell's text
// is one keyword, so line breaks inside it become single spaces and the
// spaces around it go.
std::string tidy_quoted_cell(std::string_view text);

// Splits delimited text (RFC 4180 quoting with any one-byte delimiter:
// fields between double quotes may hold the delimiter, line breaks and
// doubled quotes; records end at CR LF, LF or CR). Ragged rows are kept as
// they are; a final line break ends the last record rather than starting an
// empty one. Quoted cells are tidied (tidy_quoted_cell), others kept byte
// for byte.
Table parse_delimited(std::string_view text, char delimiter, bool* too_large = nullptr);

// Pasted text that a spreadsheet put on the clipboard as several columns:
// a tab-separated table of at least two columns. Text without a tab is
// never a table, so a single column pastes as it always did.
bool is_multi_column_paste(std::string_view text);

}  // namespace kalvo
