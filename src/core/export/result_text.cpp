// Placeholder result text.
#include "core/export/result_text.hpp"

namespace kalvo {

std::string_view line_ending_text(LineEnding ending) { return ending == LineEnding::CRLF ? "\r\n" : "\n"; }

std::string clipboard_text(const ResultList& results, LineEnding ending) {
    std::string out;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (i > 0) out += line_ending_text(ending);
        out += results[i];
    }
    return out;
}
std::string txt_content(const ResultList& results, LineEnding ending) { return clipboard_text(results, ending); }
std::string csv_content(const ResultList&, LineEnding) { return "keyword\n"; }
std::string result_file_content(const ResultList& results, ExportFormat format, LineEnding ending) {
    return format == ExportFormat::CSV ? csv_content(results, ending) : txt_content(results, ending);
}
ExportOutcome write_result_file(const std::filesystem::path&, const ResultList&, ExportFormat, LineEnding) {
    return {ExportOutcome::Kind::Failed, "not yet"};
}

}  // namespace kalvo
