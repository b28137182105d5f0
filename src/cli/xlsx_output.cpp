// The XLSX output of kalvo-combine.
#include "cli/xlsx_output.hpp"

#include <cstdio>

#include "core/combinator/engine.hpp"
#include "core/export/xlsx_export.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo::cli {

int write_xlsx_output(const ResultList& results, const std::string& path, bool split_sheets) {
    // Refused before the writer is called, so a file already at `path` stays as it was.
    if (!split_sheets && !results_fit_one_sheet(results.size())) {
        std::fprintf(stderr,
                     "kalvo-combine: %s results are more than one XLSX sheet holds (%s below the header); "
                     "use --split-sheets or --format csv\n",
                     format_with_commas(results.size()).c_str(), format_with_commas(kXlsxResultsPerSheet).c_str());
        return 1;
    }
    const ExportOutcome outcome = write_results_xlsx(path_from_utf8(path), results, split_sheets);
    // Any outcome kind but Failed counts as success; for Failed, outcome.text is printed as the
    // reason.
    if (outcome.kind == ExportOutcome::Kind::Failed) {
        std::fprintf(stderr, "kalvo-combine: cannot write '%s': %s\n", path.c_str(), outcome.text.c_str());
        return 1;
    }
    return 0;
}

}  // namespace kalvo::cli
