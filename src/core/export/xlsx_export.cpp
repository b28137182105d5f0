// The XLSX result writer. libxlsxwriter writes to a named file, so the
// workbook goes to a temporary name beside the target and is renamed over
// it only when complete, as every other save does.
#include "core/export/xlsx_export.hpp"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "platform/atomic_file.hpp"
#include "platform/temp_file_names.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo {

namespace {

constexpr std::string_view kSaveFailedTemplate = "파일 저장 실패: {}";
constexpr std::string_view kTooManyRows = "결과가 시트 한 장에 들어가는 {}행을 넘습니다";
constexpr std::string_view kCellTooLong = "{}번째 결과가 셀 하나에 들어가는 32,767자보다 깁니다";
constexpr std::string_view kHeader = "keyword";
constexpr std::size_t kRowsPerReport = 4096;

std::size_t char_count(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

ExportOutcome failed(std::string reason) {
    return {ExportOutcome::Kind::Failed, fill_template(kSaveFailedTemplate, {reason})};
}

// One workbook being written; closed (and so written out) exactly once.
class Workbook {
public:
    explicit Workbook(const std::filesystem::path& file) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;  // the sheet of a million rows passes 4 GB uncompressed only rarely, but may
        const std::string name = path_to_utf8(file);
        book_ = workbook_new_opt(name.c_str(), &options);
    }
    ~Workbook() {
        if (book_ != nullptr) workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool ok() const { return book_ != nullptr; }
    lxw_worksheet* add_sheet() { return workbook_add_worksheet(book_, nullptr); }
    lxw_error close() {
        lxw_workbook* book = book_;
        book_ = nullptr;
        return workbook_close(book);
    }

private:
    lxw_workbook* book_ = nullptr;
};

// Writes every sheet; empty when done, else why not.
std::string write_sheets(Workbook& book, const ResultList& results, std::atomic<std::uint64_t>* progress) {
    const std::size_t sheets = xlsx_sheets_needed(results.size());
    std::size_t next = 0;
    for (std::size_t s = 0; s < sheets; ++s) {
        lxw_worksheet* sheet = book.add_sheet();
        if (sheet == nullptr) return "시트를 만들 수 없습니다";
        if (lxw_error e = worksheet_write_string(sheet, 0, 0, kHeader.data(), nullptr); e != LXW_NO_ERROR)
            return lxw_strerror(e);
        const std::size_t end = std::min(results.size(), next + kXlsxResultsPerSheet);
        for (lxw_row_t row = 1; next < end; ++next, ++row) {
            const std::string_view entry = results[next];
            if (entry.size() > kXlsxMaxCellChars && char_count(entry) > kXlsxMaxCellChars)
                return fill_template(kCellTooLong, {std::to_string(next + 1)});
            // Entries live back to back in one arena; the library wants a
            // terminated string.
            const std::string text(entry);
            if (lxw_error e = worksheet_write_string(sheet, row, 0, text.c_str(), nullptr); e != LXW_NO_ERROR)
                return lxw_strerror(e);
            if (progress != nullptr && (next + 1) % kRowsPerReport == 0) progress->store(next + 1);
        }
    }
    if (progress != nullptr) progress->store(results.size());
    return {};
}

std::error_code can_create(const std::filesystem::path& file) {
    AtomicFileWriter probe(file);
    std::error_code error = probe.error();
    probe.abort();
    return error;
}

}  // namespace

ExportOutcome write_results_xlsx(const std::filesystem::path& path, const ResultList& results, bool split_sheets,
                                 std::atomic<std::uint64_t>* progress) {
    if (!split_sheets && !results_fit_one_sheet(results.size()))
        return failed(fill_template(kTooManyRows, {format_with_commas(kXlsxSheetRows)}));
    const std::filesystem::path temp = temp_path_for(path);
    // The library reports a file it cannot create only in its own words;
    // trying first gives the system's reason.
    if (std::error_code refused = can_create(path)) return failed(error_description(refused));
    std::string problem;
    {
        Workbook book(temp);
        if (!book.ok()) {
            problem = error_description(std::make_error_code(std::errc::permission_denied));
        } else {
            problem = write_sheets(book, results, progress);
            const lxw_error closed = book.close();
            if (problem.empty() && closed != LXW_NO_ERROR) problem = lxw_strerror(closed);
        }
    }
    std::error_code error;
    if (problem.empty()) {
        std::filesystem::rename(temp, path, error);
        if (error) problem = error_description(error);
    }
    if (!problem.empty()) {
        std::filesystem::remove(temp, error);
        return failed(problem);
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) return {ExportOutcome::Kind::Cancelled, {}};
    return {ExportOutcome::Kind::Saved, path_to_utf8(folder)};
}

}  // namespace kalvo
