// XLSX: reading workbooks as spreadsheet programs and libxlsxwriter write
// them, refusing hostile ones, and the result export read back.
#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <xlsxwriter.h>

#include <map>
#include <string>
#include <vector>

#include "core/export/xlsx_export.hpp"
#include "core/import/import_file.hpp"
#include "core/import/xlsx_reader.hpp"
#include "test_settings_temp_dir.hpp"

using kalvo::ImportProblem;
using kalvo::Table;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Spreads the table into a full grid, so a missing cell and an empty one both read as "". It
// allocates a string for every position, so don't use it on a table with far-apart cells.
Rows rows_of(const Table& table) {
    Rows rows(table.row_count, std::vector<std::string>(table.column_count()));
    for (std::size_t r = 0; r < table.row_count; ++r)
        for (std::size_t c = 0; c < table.column_count(); ++c) rows[r][c] = std::string(table.cell(r, c));
    return rows;
}

// A zip archive of the given parts, deflated, as bytes.
std::string zip_of(const std::vector<std::pair<std::string, std::string>>& parts) {
    // The archive is written to a file in a temporary folder and read back as bytes, since
    // zipOpen64 works on a path.
    kalvo::test::TempDir dir;
    const std::string path = (dir / "book.zip").string();
    zipFile zip = zipOpen64(path.c_str(), 0);
    for (const auto& [name, bytes] : parts) {
        zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
        // The length is passed as an unsigned int, so a part has to stay below 4 GiB. The largest
        // one here is about 64 MiB.
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory at the end of the archive, which readers need to find
    // the entries. The bytes must not be read before this.
    zipClose(zip, nullptr);
    return kalvo::test::file_bytes(path);
}

constexpr const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)";

// What a common spreadsheet program saves: two sheets (the second's part
// named by an absolute target), shared strings with rich-text runs and a
// phonetic guide, and the cell types it writes.
std::vector<std::pair<std::string, std::string>> hand_made_parts(const std::string& first_sheet) {
    // The relationships list rId2 before rId1, so the sheet order has to come from the workbook
    // part. String 2 is split into two runs that join to 역삼, and string 3 has a phonetic guide
    // that must not end up in 서초. The second sheet uses a namespace prefix and gives no cell
    // references, so positions have to be counted.
    return {
        {"[Content_Types].xml", kContentTypes},
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="지역" sheetId="1" r:id="rId1"/><sheet name="서비스" sheetId="2" r:id="rId2"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/other.xml"/><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4"><si><t>지역</t></si><si><t xml:space="preserve"> 강남 </t></si><si><r><rPr><b/></rPr><t>역</t></r><r><t>삼</t></r></si><si><t>서초</t><rPh sb="0" eb="2"><t>ソチョ</t></rPh></si></sst>)"},
        {"xl/worksheets/sheet1.xml", first_sheet},
        {"xl/worksheets/other.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData><x:row><x:c t="inlineStr"><x:is><x:t>맛집</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>)"},
    };
}

// The stated dimension ends at row 4 although row 5 has cells, so it can't be relied on for the
// size. Row 4 is absent and must still come out as an empty row. The cell without a reference in
// row 5 follows A5 and therefore belongs in column B.
constexpr const char* kFirstSheet =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:D4"/><sheetData>)"
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>숫자</t></is></c></row>)"
    R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><v>0.30000000000000004</v></c><c r="C2" t="b"><v>1</v></c></row>)"
    R"(<row r="3"><c r="A3" t="s"><v>2</v></c><c r="B3" s="1"><v>1234567</v></c><c r="C3" t="str"><f>A3&amp;"!"</f><v>역삼!</v></c></row>)"
    R"(<row r="5"><c r="A5" t="s"><v>3</v></c><c><v>-2.5E-3</v></c><c r="D5" t="e"><v>#N/A</v></c></row>)"
    R"(</sheetData></worksheet>)";

// The rows go in as raw XML without escaping or checking, which lets the refusal cases pass broken
// markup through.
std::string sheet_with(const std::string& rows) {
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

}  // namespace

TEST(XlsxReader, WorkbookAsASpreadsheetProgramSavesIt) {
    const std::string book = zip_of(hand_made_parts(kFirstSheet));
    const kalvo::XlsxSheetTable first = kalvo::read_xlsx(book);
    ASSERT_EQ(first.problem, ImportProblem::None);
    // Both names are listed although only the first sheet was read, so a caller can offer the
    // choice and read another one by its index.
    EXPECT_EQ(first.sheet_names, (std::vector<std::string>{"지역", "서비스"}));
    // Shared string 1 keeps its outer spaces. Numbers come out as displayed, so
    // 0.30000000000000004 reads 0.3 and -2.5E-3 reads -0.0025. A boolean 1 becomes TRUE, a formula
    // gives its stored result, and an error cell gives its text.
    EXPECT_EQ(rows_of(first.table), (Rows{{"지역", "숫자", "", ""},
                                         {" 강남 ", "0.3", "TRUE", ""},
                                         {"역삼", "1234567", "역삼!", ""},
                                         {"", "", "", ""},
                                         {"서초", "-0.0025", "", "#N/A"}}));
    const kalvo::XlsxSheetTable second = kalvo::read_xlsx(book, 1);
    ASSERT_EQ(second.problem, ImportProblem::None);
    EXPECT_EQ(rows_of(second.table), (Rows{{"맛집"}}));
    // Sheet indexes start at 0, so with two sheets 2 is the first one out of range.
    EXPECT_EQ(kalvo::read_xlsx(book, 2).problem, ImportProblem::NoSuchSheet);
}

TEST(XlsxReader, WorkbookWrittenByLibxlsxwriter) {
    kalvo::test::TempDir dir;
    const std::string path = (dir / "w.xlsx").string();
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "키워드");
    worksheet_write_string(sheet, 0, 0, "지역", nullptr);
    worksheet_write_string(sheet, 0, 1, "서비스", nullptr);
    worksheet_write_string(sheet, 1, 0, "강남", nullptr);
    worksheet_write_number(sheet, 1, 1, 42, nullptr);
    // Rows and columns count from 0 here, so this is cell B4. Row index 2 is never written and
    // must read back as an empty row. The text contains the characters that XML has to escape.
    worksheet_write_string(sheet, 3, 1, "카페 & \"바\" <1>", nullptr);
    worksheet_write_boolean(sheet, 4, 0, 0, nullptr);
    // workbook_close writes the file and frees the workbook, so the import can only come after it
    // and book must not be used again.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const kalvo::ImportedTable imported = kalvo::import_table_file(dir / "w.xlsx");
    ASSERT_EQ(imported.problem, ImportProblem::None);
    EXPECT_EQ(imported.sheet_names, (std::vector<std::string>{"키워드"}));
    EXPECT_EQ(rows_of(imported.table),
              (Rows{{"지역", "서비스"}, {"강남", "42"}, {"", ""}, {"", "카페 & \"바\" <1>"}, {"FALSE", ""}}));
}

TEST(XlsxReader, NumbersAsTheGeneralFormatShowsThem) {
    // Text that is not a number passes through unchanged, an empty value stays empty, and negative
    // zero loses its sign.
    const std::map<std::string, std::string> cases = {
        {"0.30000000000000004", "0.3"}, {"1234567", "1234567"}, {"1E+20", "1e+20"}, {"-0", "0"},
        {"12.50", "12.5"},              {"abc", "abc"},         {"", ""},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(kalvo::number_as_shown(stored), shown) << stored;
}

TEST(XlsxReader, HostileWorkbooksAreRefusedWithTheirReason) {
    // Only the first sheet is swapped and the other parts stay valid, so a refusal comes from the
    // sheet under test.
    auto book_with_sheet = [](const std::string& sheet) {
        auto parts = hand_made_parts(sheet);
        return zip_of(parts);
    };
    struct Case {
        const char* what;
        std::string bytes;
        ImportProblem problem;
    };
    std::string truncated = zip_of(hand_made_parts(kFirstSheet));
    // The half that is lost includes the central directory at the end, so the entries can no
    // longer be found.
    truncated.resize(truncated.size() / 2);
    // The search stops at the name in the entry's own header, which comes before its data. The
    // name is 24 bytes long, so the changed byte lies 40 bytes past its end. XOR with a nonzero
    // value is sure to alter it.
    std::string flipped = zip_of(hand_made_parts(kFirstSheet));
    // Inside the first sheet's deflated bytes: its checksum no longer matches.
    flipped[flipped.find("xl/worksheets/sheet1.xml") + 24 + 40] ^= 0x55;
    // The limits are tested one step past the edge: XFE is column 16,385 where XFD is 16,384, and
    // row 1,048,577 follows the last one allowed. The entity text would expand to just 10 x 10 =
    // 100 letters and is refused all the same.
    const std::vector<Case> cases = {
        {"not a zip", "PK\x03\x04 but nothing more", ImportProblem::NotXlsx},
        {"empty", "", ImportProblem::NotXlsx},
        {"a zip without a workbook", zip_of({{"a.txt", "a"}}), ImportProblem::NotXlsx},
        {"cut in half", truncated, ImportProblem::NotXlsx},
        {"damaged byte", flipped, ImportProblem::NotXlsx},
        {"entity expansion", book_with_sheet(R"(<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><worksheet><sheetData><row><c t="inlineStr"><is><t>&b;</t></is></c></row></sheetData></worksheet>)"),
         ImportProblem::NotXlsx},
        {"column past XFD", book_with_sheet(sheet_with(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")),
         ImportProblem::NotXlsx},
        {"row past the sheet", book_with_sheet(sheet_with(R"(<row r="1048577"><c><v>1</v></c></row>)")),
         ImportProblem::NotXlsx},
        {"unterminated XML", book_with_sheet(sheet_with("<row><c><v>1</v>")), ImportProblem::NotXlsx},
    };
    // Reads the first sheet, which is where each of the bad sheets was put.
    for (const Case& c : cases) EXPECT_EQ(kalvo::read_xlsx(c.bytes).problem, c.problem) << c.what;
}

TEST(XlsxReader, FarCornerCellCostsOneCell) {
    // XFD1048576 is the last cell of a sheet. A full grid up to it would have 16,384 x 1,048,576
    // cells, about 17 billion, so the table may store only cells that exist. For the same reason
    // rows_of is not used here.
    const std::string book = zip_of(hand_made_parts(sheet_with(R"(<row r="1048576"><c r="XFD1048576"><v>7</v></c></row>)")));
    const kalvo::XlsxSheetTable read = kalvo::read_xlsx(book);
    ASSERT_EQ(read.problem, ImportProblem::None);
    EXPECT_EQ(read.table.row_count, kalvo::kMaxTableRows);
    EXPECT_EQ(read.table.column_count(), kalvo::kMaxTableColumns);
    EXPECT_EQ(read.table.cell_count, 1u);
    // Cell indexes start at 0, so the last row and column are the limits minus one.
    EXPECT_EQ(read.table.cell(kalvo::kMaxTableRows - 1, kalvo::kMaxTableColumns - 1), "7");
}

TEST(XlsxReader, ZipBombIsRefused) {
    // 64 MiB of one repeated byte deflates about a thousand to one.
    std::string shared = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>";
    shared.append(std::size_t{64} << 20, 'a');
    shared += "</t></si></sst>";
    auto parts = hand_made_parts(kFirstSheet);
    // Exactly one part has this name, so the string is moved from only once. It must not be used
    // after the loop.
    for (auto& part : parts)
        if (part.first == "xl/sharedStrings.xml") part.second = std::move(shared);
    const std::string book = zip_of(parts);
    // Makes sure the archive itself is small, under 1 MiB for 64 MiB of content, so the refusal is
    // about what it unpacks to and not about the file's size.
    ASSERT_LT(book.size(), std::size_t{1} << 20);
    EXPECT_EQ(kalvo::read_xlsx(book).problem, ImportProblem::ZipBomb);
}

namespace {

// Each text carries its own index, counted from 0, so a lost, repeated or misplaced result shows
// up in the cell that is read back.
kalvo::ResultList numbered_results(std::size_t count) {
    kalvo::ResultList results;
    for (std::size_t i = 0; i < count; ++i) results.push_back("키워드 " + std::to_string(i));
    return results;
}

}  // namespace

TEST(XlsxExport, ResultsReadBackInOrderUnderTheHeader) {
    kalvo::test::TempDir dir;
    kalvo::ResultList results;
    // Quotes, commas and angle brackets must survive the XML, a result made of digits must keep
    // its text, and the emoji checks a character outside the 16-bit range.
    for (std::string_view e : {"강남 맛집", "x, \"y\"", "a & <b>", "1234", "😀 이모지"}) results.push_back(e);
    const kalvo::ExportOutcome outcome = kalvo::write_results_xlsx(dir / "r.xlsx", results, false);
    ASSERT_EQ(outcome.kind, kalvo::ExportOutcome::Kind::Saved) << outcome.text;
    // After a successful save the text is the path of the folder and not of the file. After a
    // failure the same field holds the message.
    EXPECT_EQ(outcome.text, kalvo::path_to_utf8(dir.path()));
    const kalvo::ImportedTable back = kalvo::import_table_file(dir / "r.xlsx");
    ASSERT_EQ(back.problem, ImportProblem::None);
    EXPECT_EQ(rows_of(back.table),
              (Rows{{"keyword"}, {"강남 맛집"}, {"x, \"y\""}, {"a & <b>"}, {"1234"}, {"😀 이모지"}}));
    // Nothing but the workbook is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(XlsxExport, MoreThanOneSheetHoldsIsRefusedOrSplit) {
    kalvo::test::TempDir dir;
    // Two results more than one sheet takes, so a split leaves a second sheet short enough to
    // compare in full.
    const kalvo::ResultList results = numbered_results(kalvo::kXlsxResultsPerSheet + 2);
    const kalvo::ExportOutcome refused = kalvo::write_results_xlsx(dir / "r.xlsx", results, false);
    EXPECT_EQ(refused.kind, kalvo::ExportOutcome::Kind::Failed);
    EXPECT_NE(refused.text.find("1,048,576"), std::string::npos) << refused.text;
    // A refused export must not leave a file behind, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.xlsx"));

    ASSERT_EQ(kalvo::write_results_xlsx(dir / "r.xlsx", results, true).kind, kalvo::ExportOutcome::Kind::Saved);
    const kalvo::XlsxSheetTable second = kalvo::read_xlsx(kalvo::test::file_bytes(dir / "r.xlsx"), 1);
    ASSERT_EQ(second.problem, ImportProblem::None);
    // The second sheet repeats the header and carries on with the result right after the last one
    // on the first sheet.
    EXPECT_EQ(rows_of(second.table),
              (Rows{{"keyword"},
                    {"키워드 " + std::to_string(kalvo::kXlsxResultsPerSheet)},
                    {"키워드 " + std::to_string(kalvo::kXlsxResultsPerSheet + 1)}}));
    const kalvo::XlsxSheetTable first = kalvo::read_xlsx(kalvo::test::file_bytes(dir / "r.xlsx"), 0);
    EXPECT_EQ(first.table.row_count, kalvo::kXlsxSheetRows);
    // The header takes row 0, so result i lies on row i + 1. The last row of a full sheet
    // therefore holds result kXlsxResultsPerSheet - 1.
    EXPECT_EQ(first.table.cell(kalvo::kXlsxSheetRows - 1, 0), "키워드 " + std::to_string(kalvo::kXlsxResultsPerSheet - 1));
}

TEST(XlsxExport, UnwritableFolderFailsWithTheSystemReason) {
    kalvo::test::TempDir dir;
    // The folder "missing" is never created, so the file can't be opened for writing. Only the
    // start of the message is checked, which leaves the wording of the reason open.
    const kalvo::ExportOutcome outcome =
        kalvo::write_results_xlsx(dir / "missing" / "r.xlsx", numbered_results(2), false);
    EXPECT_EQ(outcome.kind, kalvo::ExportOutcome::Kind::Failed);
    EXPECT_TRUE(outcome.text.starts_with("파일 저장 실패: ")) << outcome.text;
}
