// Reading the header row of a platform's CSV template.
#include "core/export/csv_template.hpp"

#include <array>

#include "core/import/text_decoding.hpp"
#include "core/text_template.hpp"
#include "platform/atomic_file.hpp"
#include "platform/text_encoding.hpp"

namespace kalvo {
namespace {

// Where the first row ends: the line feed outside quotes, or the end.
std::size_t first_row_end(std::string_view text) {
    // A doubled quote inside a quoted cell flips the state twice and leaves it as it was, so a
    // header cell may hold line breaks.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        else if (text[i] == '\n' && !quoted) return i;
    }
    return text.size();
}

// The most frequent of comma, tab and semicolon outside quotes; a comma
// when none occurs.
char guess_delimiter(std::string_view row) {
    constexpr std::array<char, 3> kCandidates{',', '\t', ';'};
    std::array<std::size_t, 3> counts{};
    bool quoted = false;
    for (char c : row) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        for (std::size_t k = 0; k < kCandidates.size(); ++k)
            if (c == kCandidates[k]) ++counts[k];
    }
    std::size_t best = 0;
    // Only a higher count wins, so ties go to the earlier candidate: one tab and one semicolon
    // give the tab.
    for (std::size_t k = 1; k < kCandidates.size(); ++k)
        if (counts[k] > counts[best]) best = k;
    return kCandidates[best];
}

// Undoes CSV quoting: with a comma as delimiter, "a,""b""",c gives the cells a,"b" and c. It
// starts with one cell and adds one per delimiter, so empty cells, also a last one, keep their
// positions.
std::vector<std::string> split_row(std::string_view row, char delimiter) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

}  // namespace

std::optional<CsvTemplate> parse_csv_template(std::string_view bytes) {
    CsvTemplate t;
    std::string utf8;
    if (bytes.starts_with(kUtf8Bom)) {
        t.style.encoding = TextEncoding::Utf8Bom;
        bytes.remove_prefix(kUtf8Bom.size());
    } else if (is_valid_utf8(bytes)) {
        t.style.encoding = TextEncoding::Utf8;
    } else {
        // The UTF-8 test covers all the bytes, so one invalid byte in a later row also leads here.
        t.style.encoding = TextEncoding::Cp949;
    }
    // Can run before decoding: the second byte of a CP949 character is at least 0x41 and never
    // looks like a quote or a line feed.
    const std::size_t end = first_row_end(bytes);
    std::string_view row = bytes.substr(0, end);
    const bool has_break = end < bytes.size();
    const bool crlf = row.ends_with('\r');
    if (crlf) row.remove_suffix(1);
    if (row.empty()) return std::nullopt;
    // A header without a line break gets CRLF, as the rows to follow need one.
    t.style.line_ending = has_break && !crlf ? "\n" : "\r\n";
    // Taken from the undecoded row, so the header keeps the file's own encoding.
    t.header = std::string(row) + t.style.line_ending;
    if (t.style.encoding == TextEncoding::Cp949) {
        auto decoded = cp949_to_utf8(row);
        if (!decoded) return std::nullopt;
        utf8 = std::move(*decoded);
    } else {
        // Needed after a byte-order mark, which set the encoding without a look at the bytes
        // behind it.
        if (!is_valid_utf8(row)) return std::nullopt;
        utf8 = std::string(row);
    }
    t.style.delimiter = guess_delimiter(utf8);
    t.columns = split_row(utf8, t.style.delimiter);
    return t;
}

// failure is set on both ways of returning nothing and left untouched on success.
std::optional<CsvTemplate> read_csv_template(const std::filesystem::path& path, std::string& failure) {
    constexpr std::size_t kMaxTemplateBytes = std::size_t{64} << 20;
    std::error_code error;
    auto bytes = read_whole_file(path, error, kMaxTemplateBytes);
    if (!bytes) {
        failure = fill_template("템플릿을 읽을 수 없습니다: {}", {error_description(error)});
        return std::nullopt;
    }
    auto parsed = parse_csv_template(*bytes);
    if (!parsed) failure = "템플릿을 읽을 수 없습니다: 머리글 행이 없거나 UTF-8·CP949 텍스트가 아닙니다";
    return parsed;
}

}  // namespace kalvo
