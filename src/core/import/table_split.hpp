// Putting the columns of a table into keyword groups: column k goes to
// group (target + k), groups are added as needed. Planned as a change of
// the workspace first (what the preview describes and undo keeps), then
// applied in one step.
#pragma once

#include <cstddef>
#include <vector>

#include "core/combinator/workspace.hpp"
#include "core/import/table.hpp"

namespace kalvo {

struct TableSplitOptions {
    std::size_t target = 0;         // group that takes the first column
    bool replace = false;           // replace the groups' text instead of appending to it
    bool header_as_names = false;   // the first row names the groups and holds no keywords
};

// The groups from `first` on as they will be after the split; those at
// `old_group_count` and beyond are new.
struct GroupsChange {
    std::size_t first = 0;
    std::vector<GroupData> groups;
    std::size_t old_group_count = 0;
};

GroupsChange plan_table_split(const Workspace& workspace, const Table& table, const TableSplitOptions& options);

// Adds the new groups the way "+ 그룹 추가" does (each joins the first
// pattern), then sets every changed group's name and text.
void apply_groups_change(Workspace& workspace, const GroupsChange& change);

// The 1-based numbers of the groups a split of `columns` columns at
// `target` fills: {first, last}.
struct GroupRange {
    std::size_t first = 1;
    std::size_t last = 1;
};
GroupRange split_group_range(std::size_t target, std::size_t columns);

}  // namespace kalvo
