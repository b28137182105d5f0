// CSV files of export layouts, split at the platform's per-file caps.
#include "core/export/ad_table_sink.hpp"

#include <memory>

#include "platform/atomic_file.hpp"
#include "platform/text_encoding.hpp"

namespace kalvo {

// Defined here so that the header needs only a forward declaration and does not pull in the atomic
// writer.
struct CsvFileSet::Part {
    explicit Part(const std::filesystem::path& path) : path(path), file(path) {}
    std::filesystem::path path;
    AtomicFileWriter file;
};

void append_csv_field(std::string& out, std::string_view cell, char delimiter) {
    const char specials[] = {delimiter, '"', '\r', '\n'};
    // The length is passed explicitly because `specials` has no terminating zero. Spaces alone do
    // not cause quoting.
    const bool quote = cell.find_first_of(std::string_view(specials, sizeof specials)) != std::string_view::npos;
    if (!quote) {
        out += cell;
        return;
    }
    // The cell say "hi" comes out as "say ""hi""".
    out += '"';
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

namespace {

// Appends without clearing, so a caller that reuses its buffer has to empty it first.
void append_csv_line(std::string& line, std::span<const std::string_view> cells, const CsvStyle& style) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += style.delimiter;
        append_csv_field(line, cells[i], style.delimiter);
    }
    line += style.line_ending;
}

}  // namespace

std::string csv_line(std::span<const std::string_view> cells, const CsvStyle& style) {
    std::string line;
    append_csv_line(line, cells, style);
    return line;
}

// Only the last extension is split off: part 2 of ads.v1.csv is ads.v1-2.csv. Joining the pieces
// as UTF-8 keeps Korean file names intact whatever the system's narrow encoding is.
std::filesystem::path numbered_path(const std::filesystem::path& first, std::size_t part) {
    if (part <= 1) return first;
    std::filesystem::path path = first;
    path.replace_filename(first.stem().u8string() + u8"-" +
                          std::filesystem::path(std::to_string(part)).u8string() + first.extension().u8string());
    return path;
}

CsvFileSet::CsvFileSet(std::filesystem::path first, CsvStyle style, std::string header, std::uint32_t header_rows,
                       std::uint32_t rows_per_file, std::uint64_t bytes_per_file)
    : first_(std::move(first)),
      style_(std::move(style)),
      header_(std::move(header)),
      header_rows_(header_rows),
      rows_per_file_(rows_per_file),
      bytes_per_file_(bytes_per_file) {}

// Defaulted here rather than in the header because unique_ptr needs the complete Part to delete
// it.
CsvFileSet::~CsvFileSet() = default;

bool CsvFileSet::open_next() {
    part_ = std::make_unique<Part>(numbered_path(first_, ++part_number_));
    // The header's rows count towards the row limit, just as the mark and the header count towards
    // the byte limit below.
    part_rows_ = header_rows_;
    part_bytes_ = 0;
    if (style_.encoding == TextEncoding::Utf8Bom) {
        part_->file.append(kUtf8Bom);
        part_bytes_ += kUtf8Bom.size();
    }
    part_->file.append(header_);
    part_bytes_ += header_.size();
    if (!part_->file.ok()) {
        error_ = part_->file.error();
        failed_path_ = part_->path;
        return false;
    }
    return true;
}

// The path and the byte total are recorded only after the commit succeeds, so written() lists
// finished files alone. The reset comes last because the path is read from the part.
bool CsvFileSet::commit_current() {
    if (!part_->file.commit()) {
        error_ = part_->file.error();
        failed_path_ = part_->path;
        return false;
    }
    written_.push_back(part_->path);
    total_bytes_ += part_bytes_;
    part_.reset();
    return true;
}

bool CsvFileSet::row(std::span<const std::string_view> cells) {
    if (error_) return false;
    line_.clear();  // reused: millions of rows allocate nothing
    append_csv_line(line_, cells, style_);
    // Encoding comes before the size check, so the byte limit is measured on what is really
    // written. It also comes before any file is opened, so a first row that cannot be encoded
    // creates none.
    if (style_.encoding == TextEncoding::Cp949) {
        auto encoded = utf8_to_cp949(line_);
        // Validation refuses such entries before they get here; one kept
        // on purpose fails the file instead of being written wrong.
        if (!encoded) {
            error_ = std::make_error_code(std::errc::illegal_byte_sequence);
            // With no file open yet, this names the one open_next would have started, which raises
            // the number before using it.
            failed_path_ = part_ ? part_->path : numbered_path(first_, part_number_ + 1);
            return false;
        }
        line_ = std::move(*encoded);
    }
    if (part_ == nullptr && !open_next()) return false;
    // With a limit of 1000 and one header row, a file takes 999 data rows; the 1000th starts the
    // next file.
    const bool rows_full = rows_per_file_ != 0 && part_rows_ + 1 > rows_per_file_;
    const bool bytes_full = bytes_per_file_ != 0 && part_bytes_ + line_.size() > bytes_per_file_;
    // The last condition keeps a file from being closed with nothing but its header. A row that
    // exceeds the byte limit by itself therefore still gets written, in a file of its own.
    if ((rows_full || bytes_full) && part_rows_ > header_rows_) {
        if (!commit_current() || !open_next()) return false;
    }
    part_->file.append(line_);
    ++part_rows_;
    part_bytes_ += line_.size();
    if (!part_->file.ok()) {
        error_ = part_->file.error();
        failed_path_ = part_->path;
        return false;
    }
    return true;
}

// Call it once, after the last row: the commit leaves part_ null, so another call would start a
// further file holding only the header.
bool CsvFileSet::finish() {
    if (error_) return false;
    if (part_ == nullptr && !open_next()) return false;
    return commit_current();
}

}  // namespace kalvo
