// The ad platforms a result list can be exported for, and the rules each
// publishes for keywords. All of it sits in one table (ad_platforms.cpp):
// when a platform changes a limit, that table is the one place to edit.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kalvo {

// Plain is the program's own TXT/CSV result file; the others are layouts an
// ad platform imports. The variant names are the text form in
// export_profiles.json.
enum class AdPlatform : std::uint8_t { Plain, Naver, GoogleAds, Kakao, Microsoft };
inline constexpr std::size_t kAdPlatformCount = 5;
// The platforms' names as the window shows them, in AdPlatform's order.
inline constexpr std::string_view kAdPlatformLabels[kAdPlatformCount] = {
    "일반 목록", "네이버 검색광고", "Google Ads Editor", "카카오 키워드광고", "Microsoft Advertising"};

enum class MatchType : std::uint8_t { Broad, Phrase, Exact };
inline constexpr std::size_t kMatchTypeCount = 3;

// How a platform tells two keywords of one ad group apart.
enum class DuplicateRule : std::uint8_t {
    None,                 // the platform does not say
    Exact,                // the same text (and match type) is a duplicate
    IgnoreCase,           // Latin letters compared without case
    IgnoreSpacesAndCase,  // spaces removed and Latin letters folded first
};

// Which characters a keyword may hold.
enum class CharacterRule : std::uint8_t {
    AllowList,   // only letters, digits and `allowed_marks`; others rejected
    DenyList,    // `refused_marks` and emoji rejected, everything else allowed
    WarnOnly,    // the platform publishes nothing: `refused_marks` and emoji warned about
};

struct AdPlatformRules {
    AdPlatform platform;
    std::string_view cli_name;  // --profile value
    std::string_view label;     // shown in the window
    bool match_types;           // rows carry a match type column
    DuplicateRule duplicates;
    bool broad_word_order_warning;  // broad "red car" = "car red"
    CharacterRule characters;
    std::string_view allowed_marks;  // AllowList: marks besides letters and digits
    std::string_view warned_marks;   // AllowList: allowed but questionable
    std::string_view refused_marks;  // DenyList / WarnOnly
    // Defaults of the editable figures (0: no limit). A figure the platform
    // does not publish is 0 or the commonly cited value; the profile lets
    // the user change it.
    std::uint32_t max_chars;
    std::uint32_t max_words;
    std::uint32_t keywords_per_ad_group;  // rows, negatives included
    std::uint32_t rows_per_file;
    std::uint64_t bytes_per_file;
};

std::span<const AdPlatformRules> ad_platform_rules();
const AdPlatformRules& rules_of(AdPlatform platform);

std::string_view platform_name(AdPlatform platform);  // "GoogleAds"
bool platform_from_name(std::string_view name, AdPlatform& platform);
bool platform_from_cli_name(std::string_view name, AdPlatform& platform);

// As the platforms spell them in their files: "Broad", "Phrase", "Exact".
std::string_view match_type_name(MatchType type);
bool match_type_from_name(std::string_view name, MatchType& type);  // case-insensitive

}  // namespace kalvo
