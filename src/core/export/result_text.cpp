// Result list -> clipboard text, TXT and CSV bytes, and result files. The
// output is produced straight from the result arena, either into one string
// sized exactly up front or in blocks to a sink; no entry is copied into a
// string of its own.
#include "core/export/result_text.hpp"

#include <algorithm>
#include <memory>

#include "core/short_copy.hpp"
#include "core/text_template.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo {
namespace {

// Turns a result list into plain text or one-column CSV, as a string, as blocks for a sink or as a
// file. emit writes the bytes of both formats and knows its output only through append, ok and
// written, so StringOut and BlockOut get identical content. result_file_size computes the length
// of that content in advance and has to follow a change to emit. ResultTextBlocks joins a range of
// entries on its own, block by block, with the same separators as the plain text. An output that
// fails makes emit stop early.
constexpr std::string_view kCsvHeader = "keyword\n";  // always a bare line feed
constexpr std::string_view kSaveFailedTemplate = "파일 저장 실패: {}";
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr std::size_t kEntriesPerReport = 4096;

bool needs_quotes(std::string_view entry) { return entry.find_first_of(",\"\n") != std::string_view::npos; }

// The length append_csv_field produces for a quoted entry: a"b has 3 bytes, one quote to double
// and two around it, 6 in all.
std::size_t quoted_size(std::string_view entry) {
    std::size_t quotes = 0;
    for (char c : entry) quotes += c == '"';
    return entry.size() + quotes + 2;
}

template <typename Out>
void append_csv_field(Out& out, std::string_view entry) {
    if (!needs_quotes(entry)) {
        out.append(entry);
        return;
    }
    out.append("\"");
    for (std::size_t start = 0;;) {
        std::size_t q = entry.find('"', start);
        if (q == std::string_view::npos) {
            out.append(entry.substr(start));
            break;
        }
        out.append(entry.substr(start, q + 1 - start));
        out.append("\"");
        start = q + 1;
    }
    out.append("\"");
}

// Writes the content of the format through `out.append(string_view)`.
// Returns false as soon as `out` reports a failure. `progress` (may be
// null) follows `out.written()` every few thousand entries.
template <typename Out>
bool emit(const ResultList& results, ExportFormat format, LineEnding ending, Out& out,
          std::atomic<std::uint64_t>* progress = nullptr) {
    std::string_view eol = line_ending_text(ending);
    const auto report = [&](std::size_t i) {
        if (progress != nullptr && i % kEntriesPerReport == 0) progress->store(out.written(), std::memory_order_relaxed);
    };
    if (format == ExportFormat::CSV) {
        out.append(kCsvHeader);
        for (std::size_t i = 0; i < results.size(); ++i) {
            append_csv_field(out, results[i]);
            out.append(eol);
            if (!out.ok()) return false;
            report(i);
        }
    } else {
        for (std::size_t i = 0; i < results.size(); ++i) {
            // Plain text has separators between entries and none after the last, while CSV ends
            // every row with one.
            if (i > 0) out.append(eol);
            out.append(results[i]);
            if (!out.ok()) return false;
            report(i);
        }
    }
    if (progress != nullptr) progress->store(out.written(), std::memory_order_relaxed);
    return out.ok();
}

// written is the length of the whole string, so the string must be empty when emit starts.
struct StringOut {
    std::string& s;
    void append(std::string_view bytes) { s.append(bytes); }
    bool ok() const { return true; }
    std::uint64_t written() const { return s.size(); }
};

// Fills blocks in place and hands each to the sink once it holds at least
// kBlockBytes (so a file writer passes it straight through): one copy per
// entry, short ones inline, where appending each entry to a string took a
// third of the whole save's time on Windows.
struct BlockOut {
    // After each append used is below kBlockBytes, so the extra 64 KiB lets a piece up to that
    // size fit without an early flush. Only a larger piece or the final flush can send a block
    // under 1 MiB.
    static constexpr std::size_t kCapacity = kBlockBytes + (std::size_t{64} << 10);

    // Keeps a reference, so the std::function must outlive this object; a lambda passed directly
    // would bind to a temporary that is gone after the constructor.
    explicit BlockOut(const std::function<bool(std::string_view)>& s) : sink(s), block(new char[kCapacity]) {}
    void append(std::string_view bytes) {
        if (used + bytes.size() > kCapacity) {
            // Flushing first keeps the order, as a piece larger than the whole block goes to the
            // sink directly.
            flush();
            if (bytes.size() > kCapacity) {
                if (good) good = sink(bytes);
                flushed += bytes.size();
                return;
            }
        }
        copy_short(block.get() + used, bytes.data(), bytes.size());
        used += bytes.size();
        if (used >= kBlockBytes) flush();
    }
    void flush() {
        // Once the sink has failed it is not called again, but the counters move on as if it had
        // been.
        if (good && used > 0) good = sink(std::string_view(block.get(), used));
        flushed += used;
        used = 0;
    }
    bool ok() const { return good; }
    std::uint64_t written() const { return flushed + used; }

    const std::function<bool(std::string_view)>& sink;
    std::unique_ptr<char[]> block;
    std::size_t used = 0;
    std::uint64_t flushed = 0;
    bool good = true;
};

}  // namespace

std::string_view line_ending_text(LineEnding ending) { return ending == LineEnding::CRLF ? "\r\n" : "\n"; }

std::size_t result_file_size(const ResultList& results, ExportFormat format, LineEnding ending) {
    std::size_t eol = line_ending_text(ending).size();
    // An empty list returns before size() - 1 could wrap around. For the entries a and b,c with
    // CRLF the text takes 4 + 2 = 6 bytes and the CSV 8 + 4 + 1 + 5 = 18.
    if (format == ExportFormat::TXT) return results.empty() ? 0 : results.byte_size() + (results.size() - 1) * eol;
    std::size_t total = kCsvHeader.size() + results.size() * eol;
    for (std::string_view entry : results) total += needs_quotes(entry) ? quoted_size(entry) : entry.size();
    return total;
}

std::uint64_t joined_size(const ResultList& results, std::size_t begin, std::size_t end, LineEnding ending) {
    if (begin >= end) return 0;
    // The whole list takes its size from byte_size instead of walking the entries.
    if (begin == 0 && end == results.size()) return result_file_size(results, ExportFormat::TXT, ending);
    std::uint64_t total = (end - begin - 1) * line_ending_text(ending).size();
    for (std::size_t i = begin; i < end; ++i) total += results[i].size();
    return total;
}

// Clamps end to the list. size_ is computed from end_, so the class must declare end_ first.
ResultTextBlocks::ResultTextBlocks(const ResultList& results, std::size_t begin, std::size_t end, LineEnding ending,
                                   std::atomic<std::uint64_t>* progress)
    : results_(results), begin_(begin), end_(std::min(end, results.size())), at_(begin), eol_(line_ending_text(ending)),
      size_(joined_size(results, begin, end_, ending)), progress_(progress) {}

std::string_view ResultTextBlocks::next() {
    // Overwrites the block returned before, so the caller must be done with that view.
    block_.clear();
    while (at_ < end_ && block_.size() < kBlockBytes) {
        // The separator goes in front, so one that falls between two blocks opens the second, and
        // the blocks join without gaps.
        if (at_ > begin_) block_.append(eol_);
        block_.append(results_[at_]);
        ++at_;
    }
    given_ += block_.size();
    if (progress_ != nullptr) progress_->store(given_, std::memory_order_relaxed);
    return block_;
}

void ResultTextBlocks::rewind() {
    at_ = begin_;
    given_ = 0;
}

std::string result_file_content(const ResultList& results, ExportFormat format, LineEnding ending) {
    std::string text;
    text.reserve(result_file_size(results, format, ending));
    StringOut out{text};
    emit(results, format, ending, out);
    return text;
}

std::string clipboard_text(const ResultList& results, LineEnding ending, std::atomic<std::uint64_t>* progress) {
    std::string text;
    text.reserve(result_file_size(results, ExportFormat::TXT, ending));
    StringOut out{text};
    emit(results, ExportFormat::TXT, ending, out, progress);
    return text;
}
std::string txt_content(const ResultList& results, LineEnding ending) {
    return result_file_content(results, ExportFormat::TXT, ending);
}
std::string csv_content(const ResultList& results, LineEnding ending) {
    return result_file_content(results, ExportFormat::CSV, ending);
}

bool stream_result_file(const ResultList& results, ExportFormat format, LineEnding ending,
                        const std::function<bool(std::string_view)>& sink) {
    BlockOut out(sink);
    emit(results, format, ending, out);
    // Hands over the tail that never filled a block; ok is asked only after it, since this write
    // can fail too.
    out.flush();
    return out.ok();
}

ExportOutcome write_result_file(const std::filesystem::path& path, const ResultList& results, ExportFormat format,
                                LineEnding ending, std::atomic<std::uint64_t>* progress) {
    AtomicFileWriter file(path);
    // Whole blocks go straight through the writer's own buffer.
    const std::function<bool(std::string_view)> to_file = [&](std::string_view block) {
        file.append(block);
        return file.ok();
    };
    if (file.ok()) {
        BlockOut out(to_file);
        emit(results, format, ending, out, progress);
        out.flush();
    }
    // commit runs even if opening or writing failed, so its result alone decides between failure
    // and success.
    if (!file.commit())
        return {ExportOutcome::Kind::Failed, fill_template(kSaveFailedTemplate, {error_description(file.error())})};
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) return {ExportOutcome::Kind::Cancelled, {}};
    // The text is the folder, not the file.
    return {ExportOutcome::Kind::Saved, path_to_utf8(folder)};
}

}  // namespace kalvo
