// Whether result files are saved as XLSX workbooks. settings.json keeps its
// thirteen keys and its TXT/CSV `default_export_format`; the XLSX choice
// sits beside it in a file of its own, "result_format.json" in the data
// folder: {"xlsx": true}. While it is set, "💾 파일 저장" writes a workbook
// and `default_export_format` is kept for when it is cleared. A missing or
// unusable file means false; a failed write is dropped, as for settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kalvo {

std::optional<bool> read_xlsx_choice_text(std::string_view text);
std::string write_xlsx_choice_text(bool xlsx);

bool load_xlsx_choice_from(const std::filesystem::path& folder);
bool save_xlsx_choice_to(const std::filesystem::path& folder, bool xlsx);
bool load_xlsx_choice();
void save_xlsx_choice(bool xlsx);

}  // namespace kalvo
