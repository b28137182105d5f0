// Putting the columns of a table into keyword groups: column k goes to
// group (target + k), groups are added as needed. Planned from the table
// alone first (on a worker for a big one), then carried out by the edit
// layer as one undo step.
#pragma once

#include <atomic>
#include <cstddef>

#include "core/editing/groups_fill.hpp"
#include "core/import/table.hpp"

namespace kalvo {

struct TableSplitOptions {
    std::size_t target = 0;         // group that takes the first column
    bool replace = false;           // replace the groups' text instead of appending to it
    bool header_as_names = false;   // the first row names the groups and holds no keywords
};

// The groups' new lines and names, column by column. Reads only the table,
// so it may run on a worker; `cells_done`, when given, counts the cells
// taken so far (for the progress bar). The edit layer then carries it out
// in one step (WorkspaceEditor::fill_groups).
GroupsFill plan_table_split(const Table& table, const TableSplitOptions& options,
                            std::atomic<std::size_t>* cells_done = nullptr);

// The 1-based numbers of the groups a split of `columns` columns at
// `target` fills: {first, last}.
struct GroupRange {
    std::size_t first = 1;
    std::size_t last = 1;
};
GroupRange split_group_range(std::size_t target, std::size_t columns);

}  // namespace kalvo
