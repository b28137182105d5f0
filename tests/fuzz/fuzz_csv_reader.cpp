// CSV/TSV reader and the paste check on arbitrary bytes: never crash, give
// well-formed tables, and the columns land in groups exactly as planned,
// in one undo step.
#include <cstdint>
#include <string_view>

#include <algorithm>

#include "core/editing/workspace_editor.hpp"
#include "core/import/import_file.hpp"
#include "core/import/table_split.hpp"
#include "fuzz_check.hpp"

// The input serves twice: its bytes are the file to read, while its first byte and its length
// choose the separator and the split options, so nothing is cut off the front of the table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // An empty input has no first byte to look at, so the size is tested first.
    const bool comma = size > 0 && (data[0] & 1) != 0;
    const kalvo::ImportedTable imported = kalvo::read_delimited_table(bytes, comma);
    if (imported.problem != kalvo::ImportProblem::None) return 0;
    const kalvo::Table& table = imported.table;
    for (const auto& column : table.columns)
        for (std::size_t i = 0; i < column.size(); ++i) {
            FUZZ_CHECK(!column[i].text.empty());
            FUZZ_CHECK(column[i].row < table.row_count);
            // Rows strictly rise within a column, so a column has at most one cell per row; empty
            // cells are left out and show as gaps.
            FUZZ_CHECK(i == 0 || column[i - 1].row < column[i].row);
        }
    (void)kalvo::is_multi_column_paste(bytes);

    kalvo::Workspace workspace;
    workspace.groups = {{"a", "x"}, {"b", ""}};
    workspace.patterns = {{0, 1}};
    const kalvo::Workspace original = workspace;
    kalvo::WorkspaceEditor editor;
    editor.start_from(workspace);
    // Size 5 gives target 2, false, true.
    const kalvo::TableSplitOptions options{size % 3, (size & 2) != 0, (size & 4) != 0};
    const kalvo::GroupsFill fill = kalvo::plan_table_split(table, options);
    FUZZ_CHECK(fill.groups.size() == table.column_count());
    editor.fill_groups(workspace, fill, "split");
    // Target 2 lies past both groups, so the columns are then appended.
    const std::size_t first = std::min(options.target, original.groups.size());
    // Filling never removes a group: one column at 0 leaves two, three columns at 1 make four.
    FUZZ_CHECK(workspace.groups.size() == std::max<std::size_t>(2, first + table.column_count()));
    for (std::size_t i = 0; i < fill.groups.size(); ++i) {
        const std::string& text = workspace.groups[first + i].text;
        // Tested before the subtraction below, which would wrap; only the tail is compared, as
        // earlier text may stay in front.
        FUZZ_CHECK(text.size() >= fill.groups[i].lines.size());
        FUZZ_CHECK(text.compare(text.size() - fill.groups[i].lines.size(), std::string::npos, fill.groups[i].lines) == 0);
    }
    // The split is one step, undone and redone whole.
    const kalvo::Workspace split = workspace;
    editor.undo(workspace);
    FUZZ_CHECK(workspace == original);
    editor.redo(workspace);
    FUZZ_CHECK(workspace == split);
    return 0;
}
