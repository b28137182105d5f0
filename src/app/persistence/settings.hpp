// The settings record and settings.json in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/export/result_format.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo {

struct AppSettings {
    ThemeMode theme_mode = ThemeMode::System;        // follow the desktop by default
    AccentColor accent_color = AccentColor::Blue;
    std::uint64_t default_group_count = 3;           // groups of a new or reset workspace
    std::string default_separator = " ";             // separator of a new or reset workspace
    bool auto_save = true;                           // write session.json at exit
    bool restore_on_start = true;                    // read session.json at start-up
    bool auto_dedup = true;                          // initial dedup_enabled
    bool auto_sort = false;                          // initial sort_enabled
    LineEnding line_ending = LineEnding::CRLF;       // copied and saved results
    ExportFormat default_export_format = ExportFormat::TXT;
    std::optional<std::string> last_save_dir;        // folder of the last saved result file
    float window_width = 1050.0f;                    // initial inner size in points, never
    float window_height = 800.0f;                    // written from the actual window
    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

// Exact text of settings.json for the record.
std::string write_settings_text(const AppSettings& settings);
// The record, or nothing when the text is unusable in any way.
std::optional<AppSettings> read_settings_text(std::string_view text);

// settings.json in the data folder; defaults when it cannot be used.
AppSettings load_settings();
// Writes settings.json atomically; failures are dropped.
void save_settings(const AppSettings& settings);

// The same, in a given folder (tests, and the two above).
AppSettings load_settings_from(const std::filesystem::path& folder);
bool save_settings_to(const std::filesystem::path& folder, const AppSettings& settings);

}  // namespace kalvo
