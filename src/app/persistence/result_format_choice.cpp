// result_format.json: one flag, read strictly.
#include "app/persistence/result_format_choice.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <system_error>

#include "platform/atomic_file.hpp"

namespace kalvo {

namespace {
constexpr const char* kFileName = "result_format.json";
// Passed to read_whole_file as its size limit.
constexpr std::size_t kMaxFileBytes = 4096;  // one flag; anything longer is not ours
}  // namespace

std::optional<bool> read_xlsx_choice_text(std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // The order matters: the const operator[] requires the key to exist, so contains is asked
    // first. {"xlsx": true} gives true, while {"xlsx": 1} or a second member gives nothing.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("xlsx") || !doc["xlsx"].is_boolean())
        return std::nullopt;
    return doc["xlsx"].get<bool>();
}

std::optional<bool> load_old_xlsx_choice_from(const std::filesystem::path& folder) {
    std::error_code error;
    const std::optional<std::string> bytes = read_whole_file(folder / kFileName, error, kMaxFileBytes);
    // An unreadable file and malformed content both end as nothing, so the caller keeps its own
    // file type.
    if (!bytes) return std::nullopt;
    return read_xlsx_choice_text(*bytes);
}

}  // namespace kalvo
