// Measures a spreadsheet table's way into keyword groups: reads a .csv,
// .tsv or .xlsx file (or, with --paste, a text file as the clipboard would
// hold it), splits it into the groups of a fresh three-group workspace and
// prints the time, the table's size and each group's keyword count and
// text hash, so the groups of the same data from several sources can be
// compared. Run it under /usr/bin/time -v for the peak memory.
//   kalvo_table_import FILE [--paste] [--header]
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include <xxhash.h>

#include "core/combinator/engine.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "core/editing/workspace_editor.hpp"
#include "core/import/import_file.hpp"
#include "core/import/table_split.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kalvo_table_import FILE [--paste] [--header]\n");
        return 2;
    }
    bool paste = false, header = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        paste = paste || arg == "--paste";
        header = header || arg == "--header";
    }
    const auto start = std::chrono::steady_clock::now();
    kalvo::ImportedTable imported;
    if (paste) {
        std::error_code error;
        const auto bytes = kalvo::read_whole_file(kalvo::path_from_utf8(argv[1]), error);
        if (!bytes) return 1;
        imported.table = kalvo::parse_delimited(*bytes, '\t');
    } else {
        imported = kalvo::import_table_file(kalvo::path_from_utf8(argv[1]));
    }
    if (imported.problem != kalvo::ImportProblem::None) {
        std::fprintf(stderr, "import failed (problem %d)\n", static_cast<int>(imported.problem));
        return 1;
    }
    const auto read = std::chrono::steady_clock::now();
    kalvo::Workspace workspace;
    for (std::size_t i = 0; i < 3; ++i) workspace.groups.push_back({kalvo::default_group_name(i + 1), ""});
    workspace.patterns = {{0, 1, 2}};
    kalvo::GroupsFill fill = kalvo::plan_table_split(imported.table, {0, true, header});
    const auto planned = std::chrono::steady_clock::now();
    // What the window does on its own thread once the worker has planned.
    kalvo::WorkspaceEditor editor;
    editor.start_from(workspace);
    editor.fill_groups(workspace, std::move(fill), "split");
    const auto split = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::printf("table %zu columns x %zu rows, %zu cells; read %.1f ms, split %.1f ms (worker) + %.2f ms (window)\n",
                imported.table.column_count(), imported.table.row_count, imported.table.cell_count,
                ms(start, read), ms(read, planned), ms(planned, split));
    for (const kalvo::GroupData& group : workspace.groups)
        std::printf("  %s: %zu keywords, text hash %016llx\n", group.name.c_str(), kalvo::count_keywords(group.text),
                    static_cast<unsigned long long>(XXH3_64bits(group.text.data(), group.text.size())));
    return 0;
}
