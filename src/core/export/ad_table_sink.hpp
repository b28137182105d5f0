// Writing the rows of an export layout as CSV files: RFC 4180 quoting, the
// delimiter, line ending and encoding of the target, and numbered files
// (FILE.csv, FILE-2.csv, ...) when a platform caps rows or bytes per file.
// Each file is replaced atomically and repeats the header.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/import/text_decoding.hpp"

namespace kalvo {

// A template is written back in the encoding it was read in: UTF-8 with or
// without its mark, or CP949 (UTF-16 templates are not offered).

struct CsvStyle {
    char delimiter = ',';
    std::string line_ending = "\r\n";
    TextEncoding encoding = TextEncoding::Utf8Bom;
};

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// One field: quoted (quotes doubled) when it holds the delimiter, a
// quote, a carriage return or a line feed; as it is otherwise.
void append_csv_field(std::string& out, std::string_view cell, char delimiter);
// The fields joined by the delimiter, followed by the line ending (UTF-8).
std::string csv_line(std::span<const std::string_view> cells, const CsvStyle& style);

// FILE for part 1, FILE-2.csv (the number before the extension) for part 2...
std::filesystem::path numbered_path(const std::filesystem::path& first, std::size_t part);

class CsvFileSet {
public:
    // `header` is the text each file starts with after any byte-order mark,
    // already in the target's encoding, line ending included; it holds
    // `header_rows` rows. 0 limits mean none.
    CsvFileSet(std::filesystem::path first, CsvStyle style, std::string header, std::uint32_t header_rows,
               std::uint32_t rows_per_file, std::uint64_t bytes_per_file);
    ~CsvFileSet();
    CsvFileSet(const CsvFileSet&) = delete;
    CsvFileSet& operator=(const CsvFileSet&) = delete;

    // False after the first failure; the failed file is never left half written.
    bool row(std::span<const std::string_view> cells);
    // Commits the last file (an empty table still gets its header). False on failure.
    bool finish();

    const std::vector<std::filesystem::path>& written() const { return written_; }
    std::error_code error() const { return error_; }
    const std::filesystem::path& failed_path() const { return failed_path_; }
    std::uint64_t bytes() const { return total_bytes_; }

private:
    bool open_next();
    bool commit_current();

    struct Part;
    std::filesystem::path first_;
    CsvStyle style_;
    std::string header_;
    std::uint32_t header_rows_;
    std::uint32_t rows_per_file_;
    std::uint64_t bytes_per_file_;
    std::unique_ptr<Part> part_;  // the file being written
    std::size_t part_number_ = 0;
    std::uint64_t part_rows_ = 0;
    std::uint64_t part_bytes_ = 0;
    std::uint64_t total_bytes_ = 0;
    std::vector<std::filesystem::path> written_;
    std::error_code error_;
    std::filesystem::path failed_path_;
    std::string line_;
};

}  // namespace kalvo
