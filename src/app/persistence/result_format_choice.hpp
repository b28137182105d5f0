// result_format.json, where earlier versions kept whether result files are
// saved as XLSX workbooks: {"xlsx": true}. The choice now lives in
// export_profiles.json; this file is only read, once, to take it over
// (export_profiles.hpp), and never written.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kalvo {

// The flag; none for anything but exactly {"xlsx": <bool>}.
std::optional<bool> read_xlsx_choice_text(std::string_view text);
// None when the file is missing or unusable.
std::optional<bool> load_old_xlsx_choice_from(const std::filesystem::path& folder);

}  // namespace kalvo
