// Profile defaults from the platforms' rule table.
#include "core/export/export_profile.hpp"

namespace kalvo {

ExportProfile default_profile(AdPlatform platform) {
    const AdPlatformRules& rules = rules_of(platform);
    // Only the platform and its five limits are set below; everything else keeps the initializers
    // of ExportProfile, among them the exact-only match types.
    ExportProfile profile;
    profile.platform = platform;
    profile.max_chars = rules.max_chars;
    profile.max_words = rules.max_words;
    profile.keywords_per_ad_group = rules.keywords_per_ad_group;
    profile.rows_per_file = rules.rows_per_file;
    profile.bytes_per_file = rules.bytes_per_file;
    return profile;
}

std::vector<MatchType> chosen_match_types(const ExportProfile& profile) {
    std::vector<MatchType> types;
    // Ticks can be set even for such a platform, Exact being on by default, so they are ignored
    // here.
    if (!rules_of(profile.platform).match_types) return types;
    // The index doubles as the enum value, so the array must keep the order of MatchType.
    for (std::size_t i = 0; i < kMatchTypeCount; ++i)
        if (profile.match_types[i]) types.push_back(static_cast<MatchType>(i));
    return types;
}

}  // namespace kalvo
