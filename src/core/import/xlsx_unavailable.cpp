// XLSX for a build without the spreadsheet libraries: every request is
// answered with a message, CSV and TSV work as everywhere.
#include "core/export/xlsx_export.hpp"
#include "core/import/xlsx_reader.hpp"

namespace kalvo {

XlsxSheetTable read_xlsx(std::string_view, std::size_t) {
    XlsxSheetTable result;
    result.problem = ImportProblem::XlsxUnavailable;
    return result;
}

ExportOutcome write_results_xlsx(const std::filesystem::path&, const ResultList&, bool, std::atomic<std::uint64_t>*) {
    return {ExportOutcome::Kind::Failed, "파일 저장 실패: 이 빌드에서는 XLSX 파일을 쓸 수 없습니다"};
}

}  // namespace kalvo
