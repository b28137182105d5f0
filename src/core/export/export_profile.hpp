// What the user chose for writing results for one ad platform: campaign,
// ad groups, match types, negatives, the editable limits and the file
// layout. The window keeps one per platform in export_profiles.json; the
// command line builds one from its options. Both hand it to the same
// export, so they write the same files.
//
// How a file is written has two layers: the layout (which rows and columns
// a platform wants, AdPlatform) and the file type that encodes that table
// (ExportFileType). A new file type, such as a spreadsheet, is a new table
// sink beside the CSV one (ad_table_sink.hpp) and a new ExportFileType
// value; layouts and validation stay as they are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/ad_platforms.hpp"

namespace kalvo {

enum class AdGroupMode : std::uint8_t {
    Pattern,       // one ad group per pattern, named "지역+서비스"
    GroupKeyword,  // one ad group per keyword of one group (each region its own)
    Single,        // every entry in one named ad group
};

enum class NegativeLevel : std::uint8_t { AdGroup, Campaign };

// Naver and Kakao publish no bulk columns: a list with an ad-group column,
// one list per ad group, or the user's own template filled in.
enum class ListLayout : std::uint8_t { AdGroupColumn, FilePerAdGroup, Template };

// Text: CSV for the platforms; for the plain list the TXT or CSV that
// settings.json's export format names. Xlsx: a workbook (the plain list so
// far; the platforms' importers are documented for CSV).
enum class ExportFileType : std::uint8_t { Text, Xlsx };

// The template the user downloaded from the platform, and its columns
// (zero-based; none: left empty).
struct TemplateChoice {
    std::string path;
    std::size_t keyword_column = 0;
    std::optional<std::size_t> ad_group_column;
    std::optional<std::size_t> bid_column;
};

// The names a new profile proposes; the window has their glyphs from the start.
inline constexpr std::string_view kDefaultCampaign = "캠페인 1";
inline constexpr std::string_view kDefaultSingleAdGroup = "광고그룹 1";

struct ExportProfile {
    AdPlatform platform = AdPlatform::Plain;
    ExportFileType file_type = ExportFileType::Text;
    std::string campaign{kDefaultCampaign};
    AdGroupMode ad_group_mode = AdGroupMode::Pattern;
    std::size_t ad_group_group = 0;             // GroupKeyword: zero-based group index
    std::string single_ad_group{kDefaultSingleAdGroup};  // Single: the name
    std::array<bool, kMatchTypeCount> match_types{false, false, true};  // Broad, Phrase, Exact
    std::string negatives;                      // one per line
    MatchType negative_match = MatchType::Exact;
    NegativeLevel negative_level = NegativeLevel::Campaign;
    std::string bid;                            // Max CPC / Bid; empty: not written
    std::string final_url;                      // Google: empty means no column
    bool keep_invalid = false;                  // false: offending entries dropped
    ListLayout list_layout = ListLayout::AdGroupColumn;
    TemplateChoice template_choice;
    // The platform's figures, editable (0: no limit); defaults from its rules.
    std::uint32_t max_chars = 0;
    std::uint32_t max_words = 0;
    std::uint32_t keywords_per_ad_group = 0;
    std::uint32_t rows_per_file = 0;
    std::uint64_t bytes_per_file = 0;
};

// The defaults for a platform: its published figures, exact match only.
ExportProfile default_profile(AdPlatform platform);

// The match types ticked, in Broad, Phrase, Exact order; a platform
// without a match-type column gets none.
std::vector<MatchType> chosen_match_types(const ExportProfile& profile);

}  // namespace kalvo
