// Column k of the table becomes the keyword lines of group target + k.
#include "core/import/table_split.hpp"

#include <algorithm>

#include "core/combinator/workspace_edit.hpp"

namespace kalvo {

namespace {

// The column's keywords, one a line, below the header row when there is one.
std::string column_lines(const std::vector<TableCell>& cells, bool skip_header) {
    std::string lines;
    for (const TableCell& cell : cells) {
        if (skip_header && cell.row == 0) continue;
        if (!lines.empty()) lines += '\n';
        lines += cell.text;
    }
    return lines;
}

// A group's name is one line: a header cell's line breaks become spaces.
std::string header_name(std::string_view cell) { return tidy_quoted_cell(cell); }

}  // namespace

GroupsChange plan_table_split(const Workspace& workspace, const Table& table, const TableSplitOptions& options) {
    GroupsChange change;
    change.old_group_count = workspace.groups.size();
    change.first = std::min(options.target, workspace.groups.size());
    const std::size_t end = change.first + table.column_count();
    for (std::size_t g = change.first; g < end; ++g) {
        const std::vector<TableCell>& cells = table.columns[g - change.first];
        GroupData group = g < workspace.groups.size() ? workspace.groups[g] : GroupData{default_group_name(g + 1), {}};
        std::string lines = column_lines(cells, options.header_as_names);
        if (options.replace || group.text.empty()) {
            group.text = std::move(lines);
        } else if (!lines.empty()) {
            if (group.text.back() != '\n') group.text += '\n';
            group.text += lines;
        }
        if (options.header_as_names) {
            std::string name = header_name(table.cell(0, g - change.first));
            if (!name.empty()) group.name = std::move(name);
        }
        change.groups.push_back(std::move(group));
    }
    return change;
}

void apply_groups_change(Workspace& workspace, const GroupsChange& change) {
    const std::size_t end = change.first + change.groups.size();
    while (workspace.groups.size() < end) add_group(workspace);
    for (std::size_t i = 0; i < change.groups.size(); ++i) workspace.groups[change.first + i] = change.groups[i];
}

GroupRange split_group_range(std::size_t target, std::size_t columns) {
    return {target + 1, target + std::max<std::size_t>(columns, 1)};
}

}  // namespace kalvo
