// result_format.json: one flag, read strictly (anything else is false).
#include "app/persistence/result_format_choice.hpp"

#include <nlohmann/json.hpp>

#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/data_folder.hpp"

namespace kalvo {

namespace {
constexpr const char* kFileName = "result_format.json";
constexpr std::size_t kMaxFileBytes = 4096;  // one flag; anything longer is not ours
}  // namespace

std::optional<bool> read_xlsx_choice_text(std::string_view text) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // The order of the tests matters: operator[] on a const object needs the key to exist, so
    // contains comes first. Any second member makes the text unusable, as does a number: {"xlsx":
    // 1} gives nothing.
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("xlsx") || !doc["xlsx"].is_boolean())
        return std::nullopt;
    return doc["xlsx"].get<bool>();
}

// The layout is a fixed literal; it must keep exactly this one boolean member, or
// read_xlsx_choice_text would refuse it.
std::string write_xlsx_choice_text(bool xlsx) { return xlsx ? "{\n  \"xlsx\": true\n}" : "{\n  \"xlsx\": false\n}"; }

bool load_xlsx_choice_from(const std::filesystem::path& folder) {
    std::error_code error;
    const std::optional<std::string> bytes = read_whole_file(folder / kFileName, error, kMaxFileBytes);
    if (!bytes) return false;
    // Text that was read but refused ends in false, the same as a file that could not be read.
    return read_xlsx_choice_text(*bytes).value_or(false);
}

bool save_xlsx_choice_to(const std::filesystem::path& folder, bool xlsx) {
    return !write_file_atomically(folder / kFileName, write_xlsx_choice_text(xlsx));
}

bool load_xlsx_choice() { return load_xlsx_choice_from(data_folder()); }
void save_xlsx_choice(bool xlsx) { save_xlsx_choice_to(data_folder(), xlsx); }

}  // namespace kalvo
