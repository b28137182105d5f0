// Column k of the table becomes the keyword lines of group target + k.
#include "core/import/table_split.hpp"

#include <algorithm>

namespace kalvo {

namespace {

// Progress is published every this many cells: often enough for a bar that
// moves, rarely enough to cost nothing.
constexpr std::size_t kProgressStride = 65'536;

// The column's keywords, one a line, below the header row when there is one.
std::string column_lines(const std::vector<TableCell>& cells, bool skip_header, std::atomic<std::size_t>* cells_done) {
    std::size_t bytes = 0;
    for (const TableCell& cell : cells) bytes += cell.text.size() + 1;
    std::string lines;
    lines.reserve(bytes);
    std::size_t since_report = 0;
    for (const TableCell& cell : cells) {
        if (cells_done != nullptr && ++since_report == kProgressStride) {
            cells_done->fetch_add(since_report, std::memory_order_relaxed);
            since_report = 0;
        }
        if (skip_header && cell.row == 0) continue;
        if (!lines.empty()) lines += '\n';
        lines += cell.text;
    }
    if (cells_done != nullptr) cells_done->fetch_add(since_report, std::memory_order_relaxed);
    return lines;
}

// A group's name is one line: a header cell's line breaks become spaces.
std::string header_name(std::string_view cell) { return tidy_quoted_cell(cell); }

}  // namespace

GroupsFill plan_table_split(const Table& table, const TableSplitOptions& options, std::atomic<std::size_t>* cells_done) {
    GroupsFill fill;
    fill.first = options.target;
    fill.replace = options.replace;
    fill.groups.reserve(table.column_count());
    for (std::size_t c = 0; c < table.column_count(); ++c) {
        GroupFill group;
        group.lines = column_lines(table.columns[c], options.header_as_names, cells_done);
        if (options.header_as_names) group.name = header_name(table.cell(0, c));
        fill.groups.push_back(std::move(group));
    }
    return fill;
}

GroupRange split_group_range(std::size_t target, std::size_t columns) {
    return {target + 1, target + std::max<std::size_t>(columns, 1)};
}

}  // namespace kalvo
