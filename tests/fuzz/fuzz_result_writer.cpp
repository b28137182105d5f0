// Result files from arbitrary entries, in both formats and both line
// endings: the streamed bytes equal the whole-file text, the announced size
// matches, and the text splits back into the entries (CSV unquoted by a
// separate reader written here).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/export/result_text.hpp"
#include "fuzz_check.hpp"

namespace {

// Entries of a CSV body: unquoted fields end at the line ending; quoted
// ones may hold it, with "" for a quotation mark.
std::vector<std::string> read_csv_body(std::string_view body, std::string_view ending) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < body.size()) {
        std::string field;
        if (body[i] == '"') {
            ++i;
            for (;;) {
                FUZZ_CHECK(i < body.size());
                if (body[i] == '"') {
                    if (i + 1 < body.size() && body[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += body[i++];
            }
            FUZZ_CHECK(body.substr(i, ending.size()) == ending);
        } else {
            const std::size_t end = body.find(ending, i);
            FUZZ_CHECK(end != std::string_view::npos);
            field = std::string(body.substr(i, end - i));
            i = end;
        }
        i += ending.size();
        out.push_back(std::move(field));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::string> entries;
    kalvo::ResultList results;
    while (in.remaining_bytes() > 0 && entries.size() < 64) {
        entries.push_back(in.ConsumeRandomLengthString(48));
        results.push_back(entries.back());
    }
    for (auto format : {kalvo::ExportFormat::TXT, kalvo::ExportFormat::CSV}) {
        for (auto ending : {kalvo::LineEnding::LF, kalvo::LineEnding::CRLF}) {
            const std::string whole = kalvo::result_file_content(results, format, ending);
            std::string streamed;
            FUZZ_CHECK(kalvo::stream_result_file(results, format, ending, [&](std::string_view block) {
                streamed += block;
                return true;
            }));
            FUZZ_CHECK(streamed == whole);
            FUZZ_CHECK(kalvo::result_file_size(results, format, ending) == whole.size());
            const std::string_view eol = kalvo::line_ending_text(ending);
            if (format == kalvo::ExportFormat::TXT) {
                std::string joined;
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    if (i > 0) joined += eol;
                    joined += entries[i];
                }
                FUZZ_CHECK(whole == joined);
            } else {
                FUZZ_CHECK(whole.rfind("keyword\n", 0) == 0);
                bool plain = true;  // a lone CR is left unquoted and could merge with a CRLF ending
                for (const auto& e : entries)
                    plain = plain && e.find('\r') == std::string::npos;
                if (plain) FUZZ_CHECK(read_csv_body(std::string_view(whole).substr(8), eol) == entries);
            }
        }
    }
    return 0;
}
