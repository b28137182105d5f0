// A table from a spreadsheet waiting for the user's choice in the bar under
// the group card: a pasted block of columns, or a CSV, TSV or XLSX file
// being read or read. No drawing here.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "core/combinator/group_text_counts.hpp"
#include "core/import/import_file.hpp"
#include "core/import/table_split.hpp"
#include "ui/text/scanned_text.hpp"

namespace kalvo {

struct TableOffer {
    enum class Source : std::uint8_t { Paste, File };
    Source source = Source::Paste;
    Table table;
    TableSplitOptions options;             // target group, append or replace, header row as names
    // File: its name as shown, its path (read again for another sheet) and
    // the workbook's sheets.
    std::string file_name;
    std::filesystem::path path;
    std::vector<std::string> sheet_names;
    std::size_t sheet = 0;
    // Paste: the pasted text, and the target group's text before it and as
    // the paste left it.
    std::string pasted;
    std::string text_before;
    std::string text_after;
};

// What the worker makes of a table: the groups' new lines, and for each
// the counts and characters the window would otherwise find by passing
// over megabytes of text in one frame.
struct PlannedSplit {
    GroupsFill fill;
    std::vector<GroupTextCounts::CountedText> counted;  // one per group of `fill`
    std::vector<ui::text::ScannedText> scanned;         // one per group of `fill`
};

// "나눠 넣기" of a table working on a worker: the columns made into keyword
// lines, which the edit layer then puts into the groups in one step.
struct TableSplitJob {
    std::future<PlannedSplit> result;
    // Cells taken so far out of `cells`, for the bar's progress.
    std::shared_ptr<std::atomic<std::size_t>> cells_done = std::make_shared<std::atomic<std::size_t>>(0);
    std::size_t cells = 0;
    std::size_t columns = 0;
    std::size_t target = 0;
    // A paste: the target group's text before it and as the paste left it,
    // so the split can take the paste out again.
    bool pasted = false;
    std::string text_before;
    std::string text_after;
    // The workspace was replaced (new work, a loaded file) while it worked:
    // its groups are not the ones it was made for, so it lands nowhere.
    bool abandoned = false;

    double fraction() const {
        return cells == 0 ? 0.0 : static_cast<double>(cells_done->load(std::memory_order_relaxed)) / cells;
    }
};

// A file being read on a worker, so a sheet of a million rows never holds
// up a frame.
struct TableImportJob {
    std::future<ImportedTable> result;
    std::filesystem::path path;
    TableSplitOptions options;
};

}  // namespace kalvo
