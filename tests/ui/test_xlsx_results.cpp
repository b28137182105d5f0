// XLSX as the result file format: the choice beside settings.json, the
// dialog and the workbook, the question when a sheet cannot hold the
// results, and dropped tables going to the import.
#include <gtest/gtest.h>

#include <chrono>

#include "app/file_actions.hpp"
#include "app/file_drop.hpp"
#include "app/perform_action.hpp"
#include "app/persistence/settings.hpp"
#include "core/export/xlsx_export.hpp"
#include "core/import/import_file.hpp"
#include "desktop_fakes.hpp"

namespace kalvo {

#ifdef KALVO_HAS_XLSX
// Drives saving and dropping through the app's own entry points, with a fixture standing in for
// the desktop. A dialog answer is queued with choose() before the action that asks for it, and the
// recorded request is checked afterwards. The export is finished by collect_export, so the toast
// and the written file are looked at only after that call. Each test builds its own fixture and
// output folder, so no choice carries over.
TEST(XlsxResults, ChosenWorkbookHoldsTheHeaderAndTheResults) {
    test::DesktopFixture f;
    test::TempDir out;
    f.app.export_profiles.plain().file_type = ExportFileType::Xlsx;
    for (std::string_view e : {"a x", "a y", "b x"}) f.app.results.push_back(e);
    f.dialogs.choose(out / "picked.xlsx");
    perform_action(f.app, ActionId::SaveResults);
    ASSERT_EQ(f.dialogs.requests.size(), 1u);
    EXPECT_EQ(f.dialogs.requests[0].filter_name, "XLSX");
    EXPECT_EQ(f.dialogs.requests[0].proposed_name, "keywords.xlsx");
    collect_export(f.app, std::chrono::seconds(60));
    EXPECT_EQ(f.toast(), "파일이 저장되었습니다!");
    const ImportedTable back = import_table_file(out / "picked.xlsx");
    ASSERT_EQ(back.problem, ImportProblem::None);
    EXPECT_EQ(back.table.cell(0, 0), "keyword");
    // Row 0 is the header, so the third result, "b x", sits in row 3.
    EXPECT_EQ(back.table.cell(3, 0), "b x");
    EXPECT_EQ(load_settings().default_export_format, ExportFormat::TXT);  // settings.json keeps TXT or CSV
}
#endif

TEST(XlsxResults, TooManyForOneSheetAsksFirstAndCsvLeavesTheChoiceAlone) {
    test::DesktopFixture f;
    test::TempDir out;
    f.app.export_profiles.plain().file_type = ExportFileType::Xlsx;
    // The <= pushes one result more than a sheet holds, the smallest count that raises the
    // question.
    for (std::size_t i = 0; i <= kXlsxResultsPerSheet; ++i) f.app.results.push_back("k");
    perform_action(f.app, ActionId::SaveResults);
    EXPECT_TRUE(f.dialogs.requests.empty());
    EXPECT_TRUE(f.app.xlsx_overflow_asked);

    f.dialogs.choose(out / "all.csv");
    save_results_as(f.app, ResultFileKind::Csv, false);
    EXPECT_FALSE(f.app.xlsx_overflow_asked);
    ASSERT_EQ(f.dialogs.requests.size(), 1u);
    EXPECT_EQ(f.dialogs.requests[0].filter_extension, "csv");
    collect_export(f.app, std::chrono::seconds(120));
    EXPECT_EQ(f.toast(), "파일이 저장되었습니다!");
    const std::size_t rows = kXlsxResultsPerSheet + 1;
    // The last row counts its line ending too: with a one-byte ending, each row adds 2 bytes to
    // the 8 of the header.
    EXPECT_EQ(std::filesystem::file_size(out / "all.csv"),
              8 + rows * (1 + line_ending_text(f.app.settings.line_ending).size()));  // "keyword\n", then "k" per row
    EXPECT_TRUE(f.app.export_profiles.plain_xlsx());
    EXPECT_EQ(f.app.settings.default_export_format, ExportFormat::TXT);
}

TEST(XlsxResults, DroppedTablesGoToTheImportFromTheirGroup) {
    test::DesktopFixture f;
    test::TempDir out;
    // The upper-case extension checks that tables are recognised whatever the case.
    test::put_file(out / "t.TSV", "a\tb\n");
    f.app.file_drops = {FileDrop{(out / "t.TSV").string(), 0, 0, 1}};
    apply_file_drops(f.app);
    ASSERT_TRUE(f.app.table_import.has_value());
    EXPECT_EQ(f.app.table_import->options.target, 1u);
}

}  // namespace kalvo
