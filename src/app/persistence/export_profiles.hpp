// export_profiles.json in the data folder: the platform chosen for result
// files and each platform's choices (campaign, ad groups, match types,
// negatives, limits, layout), kept apart from settings.json, whose keys and
// layout stay as they are.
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
    const ExportProfile& current() const { return profiles[static_cast<std::size_t>(selected)]; }
};

std::string write_export_profiles_text(const ExportProfiles& profiles);
ExportProfiles read_export_profiles_text(std::string_view text);

ExportProfiles load_export_profiles_from(const std::filesystem::path& folder);
// Replaces the file atomically; false when it could not be written.
bool save_export_profiles_to(const std::filesystem::path& folder, const ExportProfiles& profiles);
ExportProfiles load_export_profiles();
bool save_export_profiles(const ExportProfiles& profiles);

}  // namespace kalvo
