// Reading and writing export_profiles.json.
#include "app/persistence/export_profiles.hpp"

#include <nlohmann/json.hpp>

#include "app/persistence/result_format_choice.hpp"
#include "platform/atomic_file.hpp"
#include "platform/data_folder.hpp"

namespace kalvo {
namespace {

using nlohmann::json;

// In these four tables a name's position is its enum value: profile_json indexes them with the
// enum and read_enum casts the index back. An ad_group_mode of value 1 is written as
// "GroupKeyword" and read back as 1, so reordering a table or its enum changes the meaning of
// files already saved.
constexpr std::string_view kAdGroupModes[] = {"Pattern", "GroupKeyword", "Single"};
constexpr std::string_view kNegativeLevels[] = {"AdGroup", "Campaign"};
constexpr std::string_view kListLayouts[] = {"AdGroupColumn", "FilePerAdGroup", "Template"};
constexpr std::string_view kFileTypes[] = {"Text", "XLSX"};
constexpr const char* kPlainFileTypeKey = "plain_file_type";

// N comes from the table itself, so the cast index cannot go past its names. The comparison is
// exact, case included, and an unknown name leaves the value as it was.
template <typename Enum, std::size_t N>
void read_enum(const json& object, const char* key, const std::string_view (&names)[N], Enum& value) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return;
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == it->get_ref<const std::string&>()) value = static_cast<Enum>(i);
}

// Picks the accepted JSON type from the field's own type: a boolean for bool, a string for
// std::string, and a non-negative whole number for the rest. Anything else leaves the field as the
// caller set it.
template <typename T>
void read_value(const json& object, const char* key, T& value) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) value = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) value = it->get<std::string>();
    } else {
        // The range is checked at 64 bits before narrowing. For a 32-bit unsigned field 4294967295
        // is taken, while 4294967296 is refused instead of wrapping to 0. Negative numbers and
        // fractions fail the first test.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() <= std::numeric_limits<T>::max())
            value = static_cast<T>(it->get<std::uint64_t>());
    }
}

// Null and a missing key differ here: null clears the column, a missing key keeps what the caller
// had.
void read_optional_column(const json& object, const char* key, std::optional<std::size_t>& value) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (it->is_null()) value.reset();
    else if (it->is_number_unsigned()) value = it->get<std::size_t>();
}

json profile_json(const ExportProfile& p) {
    // Starts as an explicit array so that a profile with no match type is written as [] and not as
    // null, which read_profile would skip and so bring the defaults back.
    json match = json::array();
    for (std::size_t i = 0; i < kMatchTypeCount; ++i)
        if (p.match_types[i]) match.push_back(std::string(match_type_name(static_cast<MatchType>(i))));
    // Both branches are json so that the conditional has one type; an unset column becomes null,
    // which read_optional_column turns back into unset.
    const auto column = [](const std::optional<std::size_t>& c) { return c ? json(*c) : json(nullptr); };
    // Every key here must be spelled as in read_profile, since a mismatch raises no error and the
    // field just falls back to its default on loading. The file type is not among them; it is
    // stored at the top level of the document.
    return json{
        {"campaign", p.campaign},
        {"ad_groups", kAdGroupModes[static_cast<std::size_t>(p.ad_group_mode)]},
        {"ad_group_group", p.ad_group_group},
        {"single_ad_group", p.single_ad_group},
        {"match_types", match},
        {"negatives", p.negatives},
        {"negative_match", match_type_name(p.negative_match)},
        {"negative_level", kNegativeLevels[static_cast<std::size_t>(p.negative_level)]},
        {"bid", p.bid},
        {"final_url", p.final_url},
        {"keep_invalid", p.keep_invalid},
        {"list_layout", kListLayouts[static_cast<std::size_t>(p.list_layout)]},
        {"template_path", p.template_choice.path},
        {"template_keyword_column", p.template_choice.keyword_column},
        {"template_ad_group_column", column(p.template_choice.ad_group_column)},
        {"template_bid_column", column(p.template_choice.bid_column)},
        {"max_chars", p.max_chars},
        {"max_words", p.max_words},
        {"keywords_per_ad_group", p.keywords_per_ad_group},
        {"rows_per_file", p.rows_per_file},
        {"bytes_per_file", p.bytes_per_file},
    };
}

// Expects p to hold the defaults already and overwrites only the fields that the object gives in a
// usable form.
void read_profile(const json& o, ExportProfile& p) {
    if (!o.is_object()) return;
    read_value(o, "campaign", p.campaign);
    read_enum(o, "ad_groups", kAdGroupModes, p.ad_group_mode);
    read_value(o, "ad_group_group", p.ad_group_group);
    read_value(o, "single_ad_group", p.single_ad_group);
    if (auto it = o.find("match_types"); it != o.end() && it->is_array()) {
        // The list in the file is the whole set, so the defaults are cleared first. An empty list
        // therefore turns all match types off, while a missing or non-array value keeps the
        // defaults. Entries that are not strings or not known names are skipped.
        p.match_types.fill(false);
        for (const auto& m : *it) {
            MatchType type;
            if (m.is_string() && match_type_from_name(m.get_ref<const std::string&>(), type))
                p.match_types[static_cast<std::size_t>(type)] = true;
        }
    }
    read_value(o, "negatives", p.negatives);
    if (auto it = o.find("negative_match"); it != o.end() && it->is_string())
        match_type_from_name(it->get_ref<const std::string&>(), p.negative_match);
    read_enum(o, "negative_level", kNegativeLevels, p.negative_level);
    read_value(o, "bid", p.bid);
    read_value(o, "final_url", p.final_url);
    read_value(o, "keep_invalid", p.keep_invalid);
    read_enum(o, "list_layout", kListLayouts, p.list_layout);
    read_value(o, "template_path", p.template_choice.path);
    read_value(o, "template_keyword_column", p.template_choice.keyword_column);
    read_optional_column(o, "template_ad_group_column", p.template_choice.ad_group_column);
    read_optional_column(o, "template_bid_column", p.template_choice.bid_column);
    read_value(o, "max_chars", p.max_chars);
    read_value(o, "max_words", p.max_words);
    read_value(o, "keywords_per_ad_group", p.keywords_per_ad_group);
    read_value(o, "rows_per_file", p.rows_per_file);
    read_value(o, "bytes_per_file", p.bytes_per_file);
}

}  // namespace

// Gives each slot its own platform's defaults, which reading then overlays field by field.
ExportProfiles::ExportProfiles() {
    for (std::size_t i = 0; i < kAdPlatformCount; ++i) profiles[i] = default_profile(static_cast<AdPlatform>(i));
}

std::string write_export_profiles_text(const ExportProfiles& profiles) {
    json all = json::object();
    // Index 0 gets no entry under "profiles", and the reader starts at 1 as well, so the two loops
    // must change together.
    for (std::size_t i = 1; i < kAdPlatformCount; ++i)
        all[std::string(platform_name(static_cast<AdPlatform>(i)))] = profile_json(profiles.profiles[i]);
    json doc = json::object();
    doc["selected"] = platform_name(profiles.selected);
    doc[kPlainFileTypeKey] = kFileTypes[static_cast<std::size_t>(profiles.plain().file_type)];
    doc["profiles"] = all;
    // With the replace handler, bytes that are not valid UTF-8 in a campaign name or path come out
    // as U+FFFD; the default handler would throw and nothing would be saved.
    return doc.dump(2, ' ', false, json::error_handler_t::replace);
}

ExportProfiles read_export_profiles_text(std::string_view text, bool* has_file_type) {
    ExportProfiles profiles;
    // Set before parsing, so the early return for broken text reports false too.
    if (has_file_type != nullptr) *has_file_type = false;
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // ends in the defaults.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_object()) return profiles;
    // Tests only that the key is present. A value that read_enum does not recognise still counts
    // as named, and the loader then leaves the old file alone.
    if (has_file_type != nullptr) *has_file_type = doc.contains(kPlainFileTypeKey);
    read_enum(doc, kPlainFileTypeKey, kFileTypes, profiles.plain().file_type);
    if (auto it = doc.find("selected"); it != doc.end() && it->is_string())
        platform_from_name(it->get_ref<const std::string&>(), profiles.selected);
    if (auto it = doc.find("profiles"); it != doc.end() && it->is_object())
        for (std::size_t i = 1; i < kAdPlatformCount; ++i)
            if (auto p = it->find(std::string(platform_name(static_cast<AdPlatform>(i)))); p != it->end())
                read_profile(*p, profiles.profiles[i]);
    return profiles;
}

ExportProfiles load_export_profiles_from(const std::filesystem::path& folder) {
    std::error_code error;
    auto bytes = read_whole_file(folder / kExportProfilesFileName, error);
    bool has_file_type = false;
    // A missing file leaves has_file_type false, so the old choice is looked up in that case as
    // well.
    ExportProfiles profiles = bytes ? read_export_profiles_text(*bytes, &has_file_type) : ExportProfiles{};
    if (has_file_type) return profiles;
    // Without a usable old choice nothing is written, and the next load looks for it again.
    if (const std::optional<bool> xlsx = load_old_xlsx_choice_from(folder)) {
        profiles.plain().file_type = *xlsx ? ExportFileType::Xlsx : ExportFileType::Text;
        save_export_profiles_to(folder, profiles);  // a failed write only means reading the old file again
    }
    return profiles;
}

bool save_export_profiles_to(const std::filesystem::path& folder, const ExportProfiles& profiles) {
    // The result of the atomic write tests true on failure, hence the negation.
    return !write_file_atomically(folder / kExportProfilesFileName, write_export_profiles_text(profiles));
}

ExportProfiles load_export_profiles() { return load_export_profiles_from(data_folder()); }
bool save_export_profiles(const ExportProfiles& profiles) { return save_export_profiles_to(data_folder(), profiles); }

}  // namespace kalvo
