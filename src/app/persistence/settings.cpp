// Placeholder: defaults only, nothing written.
#include "app/persistence/settings.hpp"

namespace kalvo {

std::string write_settings_text(const AppSettings&) { return {}; }
std::optional<AppSettings> read_settings_text(std::string_view) { return std::nullopt; }
AppSettings load_settings() { return {}; }
void save_settings(const AppSettings&) {}
AppSettings load_settings_from(const std::filesystem::path&) { return {}; }
bool save_settings_to(const std::filesystem::path&, const AppSettings&) { return false; }

}  // namespace kalvo
