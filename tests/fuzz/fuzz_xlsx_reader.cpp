// XLSX reader on arbitrary bytes: never crashes, stays within its memory
// bounds, and any table it gives is well formed. The seeds store their
// parts uncompressed, so mutations reach the XML readers (whose input is
// parsed before the archive's checksum can refuse it).
#include <cstdint>
#include <string_view>

#include "core/import/xlsx_reader.hpp"
#include "fuzz_check.hpp"

namespace {

void check_table(const kalvo::Table& table) {
    std::size_t cells = 0;
    for (const auto& column : table.columns) {
        for (std::size_t i = 0; i < column.size(); ++i) {
            FUZZ_CHECK(!column[i].text.empty());
            FUZZ_CHECK(column[i].row < table.row_count);
            FUZZ_CHECK(i == 0 || column[i - 1].row < column[i].row);
        }
        cells += column.size();
    }
    FUZZ_CHECK(cells == table.cell_count);
    FUZZ_CHECK(table.row_count <= kalvo::kMaxTableRows);
    FUZZ_CHECK(table.column_count() <= kalvo::kMaxTableColumns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (std::size_t sheet : {0, 1}) {
        const kalvo::XlsxSheetTable read = kalvo::read_xlsx(bytes, sheet);
        if (read.problem == kalvo::ImportProblem::None) {
            FUZZ_CHECK(sheet < read.sheet_names.size());
            check_table(read.table);
        } else {
            FUZZ_CHECK(read.table.cell_count == 0);
        }
    }
    return 0;
}
