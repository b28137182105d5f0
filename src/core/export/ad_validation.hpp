// Checking keywords against a platform's rules before the file is written:
// which entries the platform would refuse, how many per rule, and a few
// examples of each, for the user to read before deciding to drop or keep.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/result_list.hpp"
#include "core/export/export_profile.hpp"

namespace kalvo {

enum class AdRule : std::uint8_t {
    ControlCharacter,   // a line break or other control character
    TooLong,            // more characters than the limit
    TooManyWords,       // more words than the limit
    Emoji,
    ForbiddenCharacter,
    NotEncodable,       // no form in the template's encoding (CP949)
    Duplicate,          // the same keyword twice in one ad group, as the platform compares
    BroadWordOrder,     // warning: the same words in another order (broad match)
    QuestionableCharacter,  // warning: a mark the platform may refuse
};
inline constexpr std::size_t kAdRuleCount = 9;
inline constexpr std::size_t kRuleExamples = 3;

// True for rules whose entries the platform refuses; false for warnings.
bool rule_rejects(AdRule rule);

struct RuleTally {
    std::uint64_t count = 0;
    std::vector<std::string> examples;  // the first few, at most kRuleExamples
};

struct ValidationReport {
    std::array<RuleTally, kAdRuleCount> rules;
    std::uint64_t checked = 0;
    std::uint64_t rejected = 0;  // entries with at least one refusing rule
    const RuleTally& of(AdRule rule) const { return rules[static_cast<std::size_t>(rule)]; }
};

// Entries of one ad group: indices into the list.
struct AdGroupEntries {
    std::span<const std::uint32_t> entries;
};

struct ValidationTarget {
    bool cp949 = false;  // the file is written in CP949
};

// Checks every entry of every ad group; `rejected` gets one flag per
// entry of `order` (same positions). Duplicates are looked for within an
// ad group only, among entries no other rule refuses.
// `progress` (may be null) counts the entries checked.
class AdValidator {
public:
    AdValidator(const ExportProfile& profile, ValidationTarget target);
    // The validator reads the profile it was given until it goes: never a
    // temporary one.
    AdValidator(ExportProfile&&, ValidationTarget) = delete;
    // Checks one ad group's entries; flags[i] is set for refused entries[i].
    // `progress` (may be null) grows by the entries checked as they are
    // checked, also within one ad group: a single ad group of all results
    // is the usual case, and it takes seconds for ten million.
    void check_ad_group(const ResultList& list, std::span<const std::uint32_t> entries, std::span<std::uint8_t> flags,
                        std::atomic<std::uint64_t>* progress = nullptr);
    const ValidationReport& report() const { return report_; }

private:
    void note(AdRule rule, std::string_view text);
    std::uint32_t check_text(std::string_view text);  // bit per rule

    const ExportProfile& profile_;
    ValidationTarget target_;
    bool broad_ = false;
    ValidationReport report_;
    std::vector<std::uint64_t> slots_;  // duplicate table: hash | 0 for empty
    std::vector<std::uint32_t> slot_entry_;
    std::string key_;
    std::string other_key_;
};

// "80자 초과 3,214개", "허용되지 않는 문자 12개" ...
std::string rule_summary(AdRule rule, const ExportProfile& profile, std::uint64_t count);
// "longer than 80 characters", for the command line.
std::string rule_cli_text(AdRule rule, const ExportProfile& profile);

// The key under which a platform sees two keywords as one: spaces removed
// and Latin letters folded (Naver), letters folded (Microsoft) or the text.
void duplicate_key(DuplicateRule rule, std::string_view text, std::string& key);
// The words of `text` folded and sorted: broad match ignores their order.
void word_order_key(std::string_view text, std::string& key);

}  // namespace kalvo
