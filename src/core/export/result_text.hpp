// Result list -> clipboard text and TXT/CSV file contents, and writing a
// result file with its three outcomes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/combinator/result_list.hpp"
#include "core/export/result_format.hpp"
#include "platform/text_blocks.hpp"

namespace kalvo {

std::string_view line_ending_text(LineEnding ending);  // "\n" or "\r\n"

// Entries joined with the line ending, none after the last. `progress`
// (may be null) follows the bytes joined so far, for another thread to read.
std::string clipboard_text(const ResultList& results, LineEnding ending,
                           std::atomic<std::uint64_t>* progress = nullptr);
// Entries [begin, end) joined with the line ending, none after the last,
// handed out in blocks of about a megabyte: the clipboard text of a list
// of any size without a second copy of it in memory. `progress` (may be
// null) follows the bytes handed out so far.
class ResultTextBlocks : public TextBlocks {
public:
    ResultTextBlocks(const ResultList& results, std::size_t begin, std::size_t end, LineEnding ending,
                     std::atomic<std::uint64_t>* progress = nullptr);
    std::uint64_t size() const override { return size_; }
    std::string_view next() override;
    void rewind() override;

private:
    const ResultList& results_;
    std::size_t begin_, end_, at_;
    std::string_view eol_;
    std::uint64_t size_ = 0;
    std::uint64_t given_ = 0;
    std::atomic<std::uint64_t>* progress_;
    std::string block_;
};

// Bytes of entries [begin, end) joined with `ending`.
std::uint64_t joined_size(const ResultList& results, std::size_t begin, std::size_t end, LineEnding ending);

std::string txt_content(const ResultList& results, LineEnding ending);
// "keyword\n", then each entry (quoted when it holds , " or \n) followed by the ending.
std::string csv_content(const ResultList& results, LineEnding ending);
std::string result_file_content(const ResultList& results, ExportFormat format, LineEnding ending);

// Exact byte count of result_file_content, without building it.
std::size_t result_file_size(const ResultList& results, ExportFormat format, LineEnding ending);
// The same bytes handed to `sink` in blocks of about a megabyte, so a list
// of millions of entries is written without a second copy in memory.
// Stops early (returning false) when the sink returns false.
bool stream_result_file(const ResultList& results, ExportFormat format, LineEnding ending,
                        const std::function<bool(std::string_view)>& sink);

struct ExportOutcome {
    enum class Kind { Saved, Cancelled, Failed } kind = Kind::Cancelled;
    std::string text;  // Saved: the folder of the file; Failed: "파일 저장 실패: {}"
};

// Writes the file (atomically: a failed write leaves any previous file
// whole) and reports the outcome. A path without a containing folder is
// written all the same but gives Cancelled, there being no folder to record.
// `progress` (may be null) follows the bytes written so far.
ExportOutcome write_result_file(const std::filesystem::path& path, const ResultList& results,
                                ExportFormat format, LineEnding ending,
                                std::atomic<std::uint64_t>* progress = nullptr);

}  // namespace kalvo
