// The platforms' published keyword rules, in one table.
#include "core/export/ad_platforms.hpp"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace kalvo {
namespace {

// Sources: each platform's help pages on keyword limits and bulk upload.
// Naver and Kakao publish no length limit (0 here, editable in the
// profile); their 1,000 keywords per ad group is the commonly cited figure.
constexpr AdPlatformRules kRules[] = {
    {AdPlatform::Plain, "plain", kAdPlatformLabels[0], false, DuplicateRule::None, false, CharacterRule::WarnOnly,
     "", "", "", 0, 0, 0, 0, 0},
    {AdPlatform::Naver, "naver", kAdPlatformLabels[1], false, DuplicateRule::IgnoreSpacesAndCase, false,
     CharacterRule::AllowList, "#&.=+%?!;_@()~'\\/ ", "\"", "", 0, 0, 1000, 0, 0},
    {AdPlatform::GoogleAds, "google-ads", kAdPlatformLabels[2], true, DuplicateRule::Exact, true,
     CharacterRule::DenyList, "", "", "!@%^*()={};~`<>?\\|+\"[]-", 80, 10, 20000, 0, 0},
    {AdPlatform::Kakao, "kakao", kAdPlatformLabels[3], false, DuplicateRule::None, false, CharacterRule::WarnOnly, "",
     "", "!@%^*()={};~`<>?\\|+\"[]", 0, 0, 1000, 50000, 10u * 1000u * 1000u},
    {AdPlatform::Microsoft, "microsoft", kAdPlatformLabels[4], true, DuplicateRule::IgnoreCase, false,
     CharacterRule::WarnOnly, "", "", "!@%^*()={};~`<>?\\|+\"[]", 100, 0, 20000, 0, 0},
};

// Indexed by the AdPlatform value, so the order must follow the enum. The same strings are what
// platform_from_name compares against, so a changed spelling stops matching names saved earlier.
constexpr std::string_view kPlatformNames[] = {"Plain", "Naver", "GoogleAds", "Kakao", "Microsoft"};
constexpr std::string_view kMatchTypeNames[] = {"Broad", "Phrase", "Exact"};

// The size test comes first because std::equal is given no end for `b`. The casts to unsigned char
// are needed since std::tolower is undefined for negative values, which bytes above 0x7F give
// where char is signed.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::span<const AdPlatformRules> ad_platform_rules() { return kRules; }

// Picks the row by position, so kRules must stay in enum order. The assert notices a misplaced row
// only in builds that keep asserts; elsewhere the caller would get another platform's limits.
const AdPlatformRules& rules_of(AdPlatform platform) {
    const auto& rules = kRules[static_cast<std::size_t>(platform)];
    assert(rules.platform == platform);
    return rules;
}

std::string_view platform_name(AdPlatform platform) { return kPlatformNames[static_cast<std::size_t>(platform)]; }

// Case matters here: "GoogleAds" is found, "googleads" is not. When nothing matches, `platform`
// keeps the value it had.
bool platform_from_name(std::string_view name, AdPlatform& platform) {
    for (std::size_t i = 0; i < kAdPlatformCount; ++i)
        if (kPlatformNames[i] == name) {
            platform = static_cast<AdPlatform>(i);
            return true;
        }
    return false;
}

// Matches the cli_name column, such as "google-ads", and takes the platform from the row itself
// rather than from its position.
bool platform_from_cli_name(std::string_view name, AdPlatform& platform) {
    for (const auto& rules : kRules)
        if (rules.cli_name == name) {
            platform = rules.platform;
            return true;
        }
    return false;
}

std::string_view match_type_name(MatchType type) { return kMatchTypeNames[static_cast<std::size_t>(type)]; }

// "PHRASE" matches index 1 and gives MatchType::Phrase. `type` is left alone when the result is
// false.
bool match_type_from_name(std::string_view name, MatchType& type) {
    for (std::size_t i = 0; i < kMatchTypeCount; ++i)
        if (equal_ignoring_case(kMatchTypeNames[i], name)) {
            type = static_cast<MatchType>(i);
            return true;
        }
    return false;
}

}  // namespace kalvo
