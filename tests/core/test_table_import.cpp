// Tables from spreadsheets: pasted tab-separated blocks, CSV and TSV files
// in the encodings spreadsheet programs save, and putting a table's
// columns into keyword groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/combinator/workspace_edit.hpp"
#include "core/editing/workspace_editor.hpp"
#include "core/import/import_file.hpp"
#include "core/import/table.hpp"
#include "core/import/table_split.hpp"
#include "test_settings_temp_dir.hpp"

using kalvo::Table;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every cell, row by row, over the table's full width.
Rows rows_of(const Table& table) {
    // The table is filled out to its full width, so cell() is also asked for columns beyond the
    // end of a short row. The ragged-row cases expect those to come back empty.
    Rows rows(table.row_count, std::vector<std::string>(table.column_count()));
    for (std::size_t r = 0; r < table.row_count; ++r)
        for (std::size_t c = 0; c < table.column_count(); ++c) rows[r][c] = std::string(table.cell(r, c));
    return rows;
}

// `multi_column` is the answer expected from is_multi_column_paste(). `rows` is what
// parse_delimited() gives with a tab, and it is checked for single-column text as well.
struct PasteCase {
    const char* what;
    std::string text;
    bool multi_column;
    Rows rows;
};

}  // namespace

TEST(TablePaste, SpreadsheetClipboardTextSplitsIntoCells) {
    // A line feed at the very end adds no row, but an empty line between rows does. Inside quotes
    // a tab is kept while a line feed becomes a space, so "l1\nl2" gives "l1 l2". Quoted cells
    // lose their outer spaces, unquoted ones keep them. Text after a closing quote joins the same
    // cell.
    const std::vector<PasteCase> cases = {
        {"two columns", "a\tx\nb\ty\n", true, {{"a", "x"}, {"b", "y"}}},
        {"three columns, CR LF", "a\tb\tc\r\n1\t2\t3\r\n", true, {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"header row stays a row", "지역\t서비스\n강남\t맛집\n", true, {{"지역", "서비스"}, {"강남", "맛집"}}},
        {"quoted cells hold tabs and line feeds", "\"x\ty\"\tb\n\"l1\nl2\"\tc\n", true,
         {{"x\ty", "b"}, {"l1 l2", "c"}}},
        {"quoted cell: doubled quotes, spaces trimmed", "\"  say \"\"hi\"\"  \"\tz", true, {{"say \"hi\"", "z"}}},
        {"unquoted spaces are kept", " a \tb", true, {{" a ", "b"}}},
        {"ragged rows", "a\tb\tc\nd\ne\tf", true, {{"a", "b", "c"}, {"d", "", ""}, {"e", "f", ""}}},
        {"empty row between", "a\tb\n\nc\td", true, {{"a", "b"}, {"", ""}, {"c", "d"}}},
        {"empty first column", "\tb\n\tc", true, {{"", "b"}, {"", "c"}}},
        {"single column pastes as before", "a\nb\n", false, {{"a"}, {"b"}}},
        {"a tab only inside quotes is one column", "\"a\tb\"\nc", false, {{"a\tb"}, {"c"}}},
        {"no tab at all", "\"quoted\" words, commas", false, {{"quoted words, commas"}}},
    };
    for (const PasteCase& c : cases) {
        // The column test has to respect quotes: a plain search for a tab would call "a\tb" in
        // quotes two columns, yet it parses as one cell.
        EXPECT_EQ(kalvo::is_multi_column_paste(c.text), c.multi_column) << c.what;
        EXPECT_EQ(rows_of(kalvo::parse_delimited(c.text, '\t')), c.rows) << c.what;
    }
}

TEST(TablePaste, TooManyColumnsIsRefusedNotAllocated) {
    // As many tabs as the limit separate one cell more than the limit: three tabs, for instance,
    // make four cells.
    std::string wide(kalvo::kMaxTableColumns, '\t');
    wide += "x";
    bool too_large = false;
    const Table table = kalvo::parse_delimited(wide, '\t', &too_large);
    EXPECT_TRUE(too_large);
    // A table over the limit comes back empty, not cut down to the permitted width, so a caller
    // must look at the flag to tell it from empty input.
    EXPECT_EQ(table.cell_count, 0u);
}

TEST(CsvImport, QuotingFollowsRfc4180) {
    // The quoted CR LF counts as one break and becomes a single space, and the two adjacent commas
    // give an empty cell between them.
    const kalvo::ImportedTable imported =
        kalvo::read_delimited_table("a,\"b,c\",\"d\"\"e\"\r\n\"multi\r\nline\",,f\r\n", true);
    ASSERT_EQ(imported.problem, kalvo::ImportProblem::None);
    EXPECT_EQ(imported.delimiter, ',');
    EXPECT_EQ(rows_of(imported.table), (Rows{{"a", "b,c", "d\"e"}, {"multi line", "", "f"}}));
}

TEST(CsvImport, FourEncodingsGiveTheSameTable) {
    const Rows expected{{"키워드", "지역"}, {"강남", "서울"}};
    // "Unicode text" as spreadsheets save it: UTF-16 with its mark, tabs between cells.
    auto utf16 = [](std::u16string_view text, bool little) {
        // The byte order mark is U+FEFF in the chosen byte order: FF FE for little endian, FE FF
        // for big endian.
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t unit : text) {
            // The unit for 강, U+AC15, goes out as 15 AC in little endian and AC 15 in big endian.
            const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
            bytes += little ? lo : hi;
            bytes += little ? hi : lo;
        }
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        kalvo::TextEncoding encoding;
        char delimiter;
    };
    // Line ends and delimiters vary along with the encodings, yet the rows must be the same, with
    // no mark left in the first cell. The CP949 bytes carry no mark and are not valid UTF-8, since
    // BF stands where a character must begin, so the encoding has to be told from the content.
    const std::vector<Case> cases = {
        {"UTF-8", "키워드,지역\n강남,서울\n", kalvo::TextEncoding::Utf8, ','},
        {"UTF-8 with mark", "\xEF\xBB\xBF키워드,지역\r\n강남,서울\r\n", kalvo::TextEncoding::Utf8Bom, ','},
        {"UTF-16 LE", utf16(u"키워드\t지역\r\n강남\t서울\r\n", true), kalvo::TextEncoding::Utf16LE, '\t'},
        {"UTF-16 BE", utf16(u"키워드\t지역\r\n강남\t서울\r\n", false), kalvo::TextEncoding::Utf16BE, '\t'},
        {"CP949", "\xC5\xB0\xBF\xF6\xB5\xE5,\xC1\xF6\xBF\xAA\n\xB0\xAD\xB3\xB2,\xBC\xAD\xBF\xEF\n",
         kalvo::TextEncoding::Cp949, ','},
    };
    for (const Case& c : cases) {
        const kalvo::ImportedTable imported = kalvo::read_delimited_table(c.bytes, true);
        ASSERT_EQ(imported.problem, kalvo::ImportProblem::None) << c.what;
        EXPECT_EQ(imported.encoding, c.encoding) << c.what;
        EXPECT_EQ(imported.delimiter, c.delimiter) << c.what;
        EXPECT_EQ(rows_of(imported.table), expected) << c.what;
    }
}

TEST(CsvImport, TextInNoKnownEncodingIsRefused) {
    // The second text is marked as UTF-16 LE but holds a lone high surrogate, D800, and the third
    // has a NUL in unmarked text. Both are built with a length because the NUL would otherwise end
    // the string.
    for (std::string bytes : {std::string("\x80\xFF,a"), std::string("\xFF\xFE\x00\xD8", 4), std::string("a\0b", 3)})
        EXPECT_EQ(kalvo::read_delimited_table(bytes, true).problem, kalvo::ImportProblem::UnknownEncoding);
}

TEST(CsvImport, FilesByExtension) {
    kalvo::test::TempDir dir;
    {
        // The same bytes go into both files, so only the extension can explain the different
        // split: at the tab for .tsv, at the comma for .CSV, whose upper case must not matter.
        std::ofstream(dir / "k.tsv", std::ios::binary) << "a,b\tc\n";
        std::ofstream(dir / "k.CSV", std::ios::binary) << "a,b\tc\n";
        std::ofstream(dir / "k.json", std::ios::binary) << "{}";
    }
    EXPECT_EQ(rows_of(kalvo::import_table_file(dir / "k.tsv").table), (Rows{{"a,b", "c"}}));
    EXPECT_EQ(rows_of(kalvo::import_table_file(dir / "k.CSV").table), (Rows{{"a", "b\tc"}}));
    EXPECT_EQ(kalvo::import_table_file(dir / "k.json").problem, kalvo::ImportProblem::UnknownType);
    const kalvo::ImportedTable missing = kalvo::import_table_file(dir / "none.csv");
    EXPECT_EQ(missing.problem, kalvo::ImportProblem::Unreadable);
    // An unreadable file also carries some detail text; its wording depends on the system, so only
    // its presence is checked.
    EXPECT_FALSE(missing.detail.empty());
}

namespace {

kalvo::Workspace three_groups() {
    kalvo::Workspace w;
    // The three texts cover the ways to append: without a final line feed, empty, and with one. In
    // each case the added lines must start on a line of their own without a blank line before
    // them. The second pattern uses only group index 1, which shows whether an added group stays
    // out of it.
    w.groups = {{"그룹 1", "old"}, {"그룹 2", ""}, {"그룹 3", "z\n"}};
    w.patterns = {{0, 1, 2}, {1}};
    return w;
}

void split_into(kalvo::WorkspaceEditor& editor, kalvo::Workspace& w, const Table& table,
                const kalvo::TableSplitOptions& options) {
    // The plan is worked out from the table alone; fill_groups() then applies it to the workspace
    // as one step under this label, which undo and redo return.
    editor.fill_groups(w, kalvo::plan_table_split(table, options), "표 나눠 넣기");
}

}  // namespace

TEST(TableSplit, ColumnsGoToGroupsFromTheTarget) {
    // The last two rows have gaps in different columns, so skipping empty cells leaves the groups
    // with different numbers of lines.
    const Table table = kalvo::parse_delimited("지역\t서비스\t수식어\n강남\t맛집\t추천\n\t카페\t\n역삼\t\t후기\n", '\t');
    struct Case {
        const char* what;
        kalvo::TableSplitOptions options;
        std::vector<kalvo::GroupData> groups;
        std::vector<kalvo::Pattern> patterns;
    };
    // The options are the zero-based target group, whether to replace the text, and whether the
    // first row gives names. In the last case three columns start at index 1 and need indexes 1, 2
    // and 3. Index 3 does not exist yet, so a fourth group is made and {0, 1, 2} becomes {0, 1, 2,
    // 3}, while {1} stays.
    const std::vector<Case> cases = {
        {"append, empty cells skipped",
         {0, false, false},
         {{"그룹 1", "old\n지역\n강남\n역삼"}, {"그룹 2", "서비스\n맛집\n카페"}, {"그룹 3", "z\n수식어\n추천\n후기"}},
         {{0, 1, 2}, {1}}},
        {"replace with the header as names",
         {0, true, true},
         {{"지역", "강남\n역삼"}, {"서비스", "맛집\n카페"}, {"수식어", "추천\n후기"}},
         {{0, 1, 2}, {1}}},
        {"from group 2 adds a group that joins the first pattern",
         {1, true, false},
         {{"그룹 1", "old"}, {"그룹 2", "지역\n강남\n역삼"}, {"그룹 3", "서비스\n맛집\n카페"},
          {"그룹 4", "수식어\n추천\n후기"}},
         {{0, 1, 2, 3}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kalvo::Workspace w = three_groups();
        const kalvo::Workspace original = w;
        kalvo::WorkspaceEditor editor;
        // The editor takes the workspace as its starting point before the split, so undo has a
        // state to return to.
        editor.start_from(w);
        split_into(editor, w, table, c.options);
        // ASSERT, because the loop below indexes the expected groups by the workspace's size.
        ASSERT_EQ(w.groups.size(), c.groups.size());
        for (std::size_t g = 0; g < w.groups.size(); ++g) {
            EXPECT_EQ(w.groups[g].name, c.groups[g].name) << " group " << g;
            EXPECT_EQ(w.groups[g].text, c.groups[g].text) << " group " << g;
        }
        EXPECT_EQ(w.patterns, c.patterns);
        // One step: undone and redone whole, added groups and names included.
        const kalvo::Workspace split = w;
        EXPECT_EQ(editor.undo(w), std::optional<std::string>("표 나눠 넣기"));
        EXPECT_EQ(w, original);
        EXPECT_EQ(editor.redo(w), std::optional<std::string>("표 나눠 넣기"));
        EXPECT_EQ(w, split);
        EXPECT_EQ(editor.undo(w), std::optional<std::string>("표 나눠 넣기"));
        // A second undo finds nothing, which proves the split left one step and not one per group,
        // and it leaves the workspace as it was.
        EXPECT_EQ(editor.undo(w), std::nullopt);
        EXPECT_EQ(w, original);
    }
}

TEST(TableSplit, EmptyHeaderCellKeepsTheName) {
    kalvo::Workspace w = three_groups();
    // The first header cell is empty, so that group keeps its name, but its text is still replaced
    // by the column below.
    const Table table = kalvo::parse_delimited("\tB\nx\ty\n", '\t');
    kalvo::WorkspaceEditor editor;
    editor.start_from(w);
    split_into(editor, w, table, {0, true, true});
    EXPECT_EQ(w.groups[0].name, "그룹 1");
    EXPECT_EQ(w.groups[1].name, "B");
    EXPECT_EQ(w.groups[0].text, "x");
}

TEST(TableSplit, GroupRangeForTheOffer) {
    // The target goes in zero-based and the range comes out one-based with both ends included, as
    // group numbers are shown: target 2 with 2 columns gives 3 to 4. No workspace is passed, so
    // the end may lie beyond the existing groups.
    EXPECT_EQ(kalvo::split_group_range(0, 3).first, 1u);
    EXPECT_EQ(kalvo::split_group_range(0, 3).last, 3u);
    EXPECT_EQ(kalvo::split_group_range(2, 2).first, 3u);
    EXPECT_EQ(kalvo::split_group_range(2, 2).last, 4u);
}
