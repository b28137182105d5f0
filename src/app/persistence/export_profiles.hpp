// export_profiles.json in the data folder: the platform chosen for result
// files, whether the plain list is written as TXT/CSV (settings.json's
// export format) or as an XLSX workbook, and each platform's choices
// (campaign, ad groups, match types, negatives, limits, layout), kept apart
// from settings.json, whose keys and layout stay as they are.
//
// The XLSX choice used to live in result_format.json; a file without its
// own "plain_file_type" takes that file's choice once and is written with
// it, so result_format.json is never read again (nor written).
//
// Reading is forgiving: a missing or unreadable file gives the defaults,
// and a field that is missing or of the wrong type takes its default
// alone, so one bad value never costs the user the rest of the profile.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "core/export/export_profile.hpp"

namespace kalvo {

inline constexpr const char* kExportProfilesFileName = "export_profiles.json";

struct ExportProfiles {
    AdPlatform selected = AdPlatform::Plain;  // 일반 목록: the TXT/CSV result file
    std::array<ExportProfile, kAdPlatformCount> profiles;  // indexed by AdPlatform

    ExportProfiles();
    ExportProfile& current() { return profiles[static_cast<std::size_t>(selected)]; }
    ExportProfile& plain() { return profiles[static_cast<std::size_t>(AdPlatform::Plain)]; }
    const ExportProfile& plain() const { return profiles[static_cast<std::size_t>(AdPlatform::Plain)]; }
    // "💾 파일 저장" writes the plain list as an XLSX workbook.
    bool plain_xlsx() const { return selected == AdPlatform::Plain && plain().file_type == ExportFileType::Xlsx; }
    const ExportProfile& current() const { return profiles[static_cast<std::size_t>(selected)]; }
};

std::string write_export_profiles_text(const ExportProfiles& profiles);
// `has_file_type` (may be null): whether the text named the plain list's file type.
ExportProfiles read_export_profiles_text(std::string_view text, bool* has_file_type = nullptr);

// With the XLSX choice of an old result_format.json taken over (and the
// file rewritten with it) when export_profiles.json does not name one.
ExportProfiles load_export_profiles_from(const std::filesystem::path& folder);
// Replaces the file atomically; false when it could not be written.
bool save_export_profiles_to(const std::filesystem::path& folder, const ExportProfiles& profiles);
ExportProfiles load_export_profiles();
bool save_export_profiles(const ExportProfiles& profiles);

}  // namespace kalvo
