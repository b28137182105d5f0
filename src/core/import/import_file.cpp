// Reading a table file: kind by extension, bytes bounded, then the reader.
#include "core/import/import_file.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/import/xlsx_reader.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo {

namespace {

// Turns a file on disk, or bytes already in memory, into an ImportedTable. import_table_file picks
// the kind from the extension, reads the file within the size limit and passes the bytes to
// import_table_bytes, which goes on to read_delimited_table or read_xlsx. Failures travel in the
// problem field of the result, so a caller checks that before using the table. The delimited path
// decodes first and picks the delimiter afterwards, because the search for tabs and commas needs
// UTF-8 text.
std::string lower_extension(const std::filesystem::path& path) {
    std::string ext = path_to_utf8(path.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

char delimiter_for(std::string_view text, bool comma_separated) {
    if (!comma_separated) return '\t';
    // Either CR or LF ends the first line; with neither, npos makes substr take the whole text.
    const std::string_view first_line = text.substr(0, text.find_first_of("\r\n"));
    const bool tabs = first_line.find('\t') != std::string_view::npos;
    const bool commas = first_line.find(',') != std::string_view::npos;
    // A first line of a, tab, b gives a tab; one holding both, or neither, keeps the comma.
    return tabs && !commas ? '\t' : ',';
}

}  // namespace

TableFileKind table_file_kind(const std::filesystem::path& path) {
    const std::string ext = lower_extension(path);
    if (ext == ".csv" || ext == ".tsv" || ext == ".txt") return TableFileKind::Delimited;
    if (ext == ".xlsx") return TableFileKind::Xlsx;
    return TableFileKind::None;
}

ImportedTable read_delimited_table(std::string_view bytes, bool comma_separated) {
    ImportedTable imported;
    std::optional<DecodedText> decoded = decode_text_file(bytes);
    if (!decoded) {
        imported.problem = ImportProblem::UnknownEncoding;
        return imported;
    }
    imported.encoding = decoded->encoding;
    imported.delimiter = delimiter_for(decoded->utf8, comma_separated);
    bool too_large = false;
    imported.table = parse_delimited(decoded->utf8, imported.delimiter, &too_large);
    if (too_large) {
        imported.problem = ImportProblem::TableTooLarge;
        // Cells read before the limit was hit are dropped, so a refused file leaves no partial
        // table.
        imported.table = {};
    }
    return imported;
}

ImportedTable import_table_bytes(std::string_view bytes, TableFileKind kind, bool comma_separated,
                                 std::size_t sheet) {
    if (kind == TableFileKind::Delimited) return read_delimited_table(bytes, comma_separated);
    ImportedTable imported;
    if (kind != TableFileKind::Xlsx) {
        imported.problem = ImportProblem::UnknownType;
        return imported;
    }
    XlsxSheetTable workbook = read_xlsx(bytes, sheet);
    imported.problem = workbook.problem;
    imported.sheet_names = std::move(workbook.sheet_names);
    imported.sheet = workbook.sheet;
    imported.table = std::move(workbook.table);
    return imported;
}

ImportedTable import_table_file(const std::filesystem::path& path, std::size_t sheet) {
    ImportedTable imported;
    const TableFileKind kind = table_file_kind(path);
    if (kind == TableFileKind::None) {
        imported.problem = ImportProblem::UnknownType;
        return imported;
    }
    std::error_code error;
    const std::optional<std::string> bytes = read_whole_file(path, error, kMaxImportBytes);
    if (!bytes) {
        // The size limit is told apart by its error code; other read errors become Unreadable.
        imported.problem =
            error == std::errc::file_too_large ? ImportProblem::FileTooLarge : ImportProblem::Unreadable;
        imported.detail = error_description(error);
        return imported;
    }
    // .tsv and .txt pass false here and so split at tabs.
    return import_table_bytes(*bytes, kind, lower_extension(path) == ".csv", sheet);
}

}  // namespace kalvo
