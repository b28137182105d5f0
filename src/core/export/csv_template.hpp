// A CSV template downloaded from an ad platform: its header row, kept byte
// for byte, and how it is written (delimiter, line ending, encoding), so the
// program's rows go under that header in the template's own form.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/ad_table_sink.hpp"

namespace kalvo {

struct CsvTemplate {
    CsvStyle style;            // delimiter, line ending and encoding found
    std::string header;        // the header row as in the file (no byte-order mark), line ending included
    std::vector<std::string> columns;  // the header's cells, as UTF-8
};

// The template in `bytes`: UTF-8 with a byte-order mark, UTF-8, or else
// CP949. The first row is the header; rows after it (platform examples)
// are not kept. Nothing when the bytes are neither encoding or hold no row.
std::optional<CsvTemplate> parse_csv_template(std::string_view bytes);

// The file read and parsed; `failure` says why not ("템플릿을 읽을 수
// 없습니다: ...").
std::optional<CsvTemplate> read_csv_template(const std::filesystem::path& path, std::string& failure);

}  // namespace kalvo
