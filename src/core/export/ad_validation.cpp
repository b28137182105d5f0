// The platforms' keyword rules applied to result entries.
#include "core/export/ad_validation.hpp"

#include <algorithm>
#include <bit>

#include <xxhash.h>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "platform/text_encoding.hpp"

namespace kalvo {
namespace {

// Decides which platform rules each keyword entry breaks, and tallies them with a few examples per
// rule. check_ad_group takes one ad group at a time: check_text decodes an entry and returns a bit
// mask of the rules it breaks on its own, then a hash table finds repeats among the entries that
// mask did not refuse. The mask drives the tallies, the flags and the rejected count alike. The
// report keeps growing over calls, while the hash table is cleared for each ad group. The two text
// functions at the end put a rule into words with the profile's limits.
constexpr char32_t kReplacement = 0xFFFD;

// The next Unicode scalar value of `s` at `i`, advancing `i`; a byte that
// starts no valid sequence reads as U+FFFD.
char32_t next_scalar(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const std::size_t n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) {
        ++i;
        return kReplacement;
    }
    // Keeps only the payload bits of the lead byte. For EA B0 80 the mask is 0x7F >> 3 = 0x0F,
    // giving 0xA; the two following bytes make it 0x2B0 and then 0xAC00, the syllable 가.
    char32_t c = b0 & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so the byte that broke the sequence is read again
            // and can start a character of its own.
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += n;
    return c;
}

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Also takes the invisible parts of emoji sequences: variation selector 16, the zero width joiner
// and the tag characters.
bool is_emoji(char32_t c) {
    return in(c, 0x1F000, 0x1FAFF) || in(c, 0x2600, 0x27BF) || c == 0xFE0F || c == 0x200D || in(c, 0xE0020, 0xE007F);
}

bool is_control(char32_t c) { return c < 0x20 || c == 0x7F || in(c, 0x80, 0x9F) || c == 0x2028 || c == 0x2029; }

// Letters and digits a Korean platform takes: Latin, Hangul syllables and
// jamo, Hanja and kana.
bool is_letter_or_digit(char32_t c) {
    // U+00D7 and U+00F7 are the multiplication and division signs inside the Latin range. A space
    // is in none of these ranges, so an allow list must name it as a mark.
    return in(c, '0', '9') || in(c, 'A', 'Z') || in(c, 'a', 'z') || (in(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) ||
           in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F) || in(c, 0xA960, 0xA97F) || in(c, 0xD7B0, 0xD7FF) ||
           in(c, 0xAC00, 0xD7A3) || in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) ||
           in(c, 0x3040, 0x30FF) || in(c, 0x31F0, 0x31FF);
}

// The ASCII test must come before the cast: U+AC2C cut down to a char would be 0x2C and match a
// comma.
bool is_mark_of(char32_t c, std::string_view marks) { return c < 0x80 && marks.find(static_cast<char>(c)) != std::string_view::npos; }

// Characters every CP949 file can hold without asking the converter.
bool surely_cp949(char32_t c) { return c < 0x80 || in(c, 0xAC00, 0xD7A3) || in(c, 0x3131, 0x318E); }

constexpr std::uint32_t bit(AdRule rule) { return std::uint32_t{1} << static_cast<unsigned>(rule); }

// BroadWordOrder and QuestionableCharacter are absent because they only warn. An entry with one of
// these bits is flagged, counted as rejected and kept out of the duplicate search.
constexpr std::uint32_t kRejectingBits = bit(AdRule::ControlCharacter) | bit(AdRule::TooLong) |
                                         bit(AdRule::TooManyWords) | bit(AdRule::Emoji) |
                                         bit(AdRule::ForbiddenCharacter) | bit(AdRule::NotEncodable) |
                                         bit(AdRule::Duplicate);

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t word_count(std::string_view text) {
    std::size_t words = 0;
    bool in_word = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\t';
        if (!space && !in_word) ++words;
        in_word = !space;
    }
    return words;
}

}  // namespace

bool rule_rejects(AdRule rule) { return (kRejectingBits & bit(rule)) != 0; }

// Refills the caller's string, so its memory is reused from entry to entry. Under
// IgnoreSpacesAndCase "Red Shoes" and "redshoes" both give "redshoes"; Exact and None keep the
// text as it is.
void duplicate_key(DuplicateRule rule, std::string_view text, std::string& key) {
    key.clear();
    for (char c : text) {
        if (rule == DuplicateRule::IgnoreSpacesAndCase && (c == ' ' || c == '\t')) continue;
        key += rule == DuplicateRule::Exact || rule == DuplicateRule::None ? c : fold(c);
    }
}

void word_order_key(std::string_view text, std::string& key) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    std::sort(words.begin(), words.end());
    key.clear();
    for (std::string_view w : words) {
        for (char c : w) key += fold(c);
        // The space after each word keeps "ab c" and "a bc" apart.
        key += ' ';
    }
}

AdValidator::AdValidator(const ExportProfile& profile, ValidationTarget target)
    : profile_(profile), target_(target) {
    const auto types = chosen_match_types(profile);
    broad_ = rules_of(profile.platform).broad_word_order_warning &&
             std::find(types.begin(), types.end(), MatchType::Broad) != types.end();
}

void AdValidator::note(AdRule rule, std::string_view text) {
    RuleTally& tally = report_.rules[static_cast<std::size_t>(rule)];
    ++tally.count;
    if (tally.examples.size() < kRuleExamples) tally.examples.emplace_back(text);
}

std::uint32_t AdValidator::check_text(std::string_view text) {
    const AdPlatformRules& rules = rules_of(profile_.platform);
    std::uint32_t found = 0;
    std::size_t chars = 0;
    bool encodable = true;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = next_scalar(text, i);
        ++chars;
        if (is_control(c)) {
            found |= bit(AdRule::ControlCharacter);
            continue;
        }
        // Runs before the emoji branch skips the rest, so an emoji that is only a warning can
        // still make the entry NotEncodable.
        if (!surely_cp949(c)) encodable = false;
        if (is_emoji(c)) {
            found |= rules.characters == CharacterRule::WarnOnly ? bit(AdRule::QuestionableCharacter) : bit(AdRule::Emoji);
            continue;
        }
        switch (rules.characters) {
        case CharacterRule::AllowList:
            if (is_mark_of(c, rules.warned_marks)) found |= bit(AdRule::QuestionableCharacter);
            else if (!is_letter_or_digit(c) && !is_mark_of(c, rules.allowed_marks))
                found |= bit(AdRule::ForbiddenCharacter);
            break;
        case CharacterRule::DenyList:
            if (is_mark_of(c, rules.refused_marks)) found |= bit(AdRule::ForbiddenCharacter);
            break;
        case CharacterRule::WarnOnly:
            if (is_mark_of(c, rules.refused_marks)) found |= bit(AdRule::QuestionableCharacter);
            break;
        }
    }
    // Length is counted in Unicode scalar values, not bytes: 가나다 is 3 characters in 9 bytes.
    if (profile_.max_chars != 0 && chars > profile_.max_chars) found |= bit(AdRule::TooLong);
    if (profile_.max_words != 0 && word_count(text) > profile_.max_words) found |= bit(AdRule::TooManyWords);
    // The converter runs only for a CP949 file and only if some character fell outside the ranges
    // known to fit.
    if (target_.cp949 && !encodable && !utf8_to_cp949(text)) found |= bit(AdRule::NotEncodable);
    return found;
}

void AdValidator::check_ad_group(const ResultList& list, std::span<const std::uint32_t> entries,
                                 std::span<std::uint8_t> flags, std::atomic<std::uint64_t>* progress) {
    constexpr std::size_t kProgressStep = 1 << 16;  // entries between two progress reports
    const DuplicateRule duplicates = rules_of(profile_.platform).duplicates;
    const bool find_duplicates = duplicates != DuplicateRule::None || broad_;
    // Two open-addressing tables in one: duplicates and word-order variants,
    // told apart by the hash seed. Sized for this ad group alone.
    const std::size_t capacity = find_duplicates ? std::bit_ceil(std::max<std::size_t>(16, entries.size() * 2)) : 0;
    // Each entry stores at most two hashes, so with twice as many slots as entries a probe always
    // meets an empty slot and ends. 10 entries ask for 20 slots and get 32; the power of two lets
    // capacity - 1 serve as the mask. Refilling with zeros forgets the previous ad group.
    slots_.assign(capacity, 0);
    slot_entry_.assign(capacity, 0);
    const auto seen_before = [&](std::string_view key, std::uint64_t seed, auto&& key_of) {
        // The lowest bit is forced on so that no hash is 0, the mark of an empty slot; remember
        // must compute it the same way.
        std::uint64_t h = XXH3_64bits_withSeed(key.data(), key.size(), seed) | 1;
        std::size_t slot = h & (capacity - 1);
        while (slots_[slot] != 0) {
            if (slots_[slot] == h) {
                // Equal hashes do not prove equal keys, so the key is rebuilt from the stored
                // entry and compared. The table needs no copy of it.
                key_of(slot_entry_[slot], other_key_);
                if (other_key_ == key) return true;
            }
            slot = (slot + 1) & (capacity - 1);
        }
        return false;
    };
    const auto remember = [&](std::string_view key, std::uint64_t seed, std::uint32_t entry) {
        std::uint64_t h = XXH3_64bits_withSeed(key.data(), key.size(), seed) | 1;
        std::size_t slot = h & (capacity - 1);
        while (slots_[slot] != 0) slot = (slot + 1) & (capacity - 1);
        slots_[slot] = h;
        slot_entry_[slot] = entry;
    };

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view text = list[entries[i]];
        std::uint32_t found = check_text(text);
        // Only the first accepted entry of a key is stored, and later ones are refused as its
        // duplicates. An entry refused by another rule is not stored, so it cannot cause a good
        // one to be dropped.
        if ((found & kRejectingBits) == 0 && duplicates != DuplicateRule::None) {
            duplicate_key(duplicates, text, key_);
            const auto key_of = [&](std::uint32_t e, std::string& k) { duplicate_key(duplicates, list[e], k); };
            if (seen_before(key_, 1, key_of)) found |= bit(AdRule::Duplicate);
            else remember(key_, 1, entries[i]);
        }
        // Reuses key_, which the duplicate step no longer needs. After "red shoes", "shoes red"
        // gives the same key and gets a warning but no flag.
        if ((found & kRejectingBits) == 0 && broad_) {
            word_order_key(text, key_);
            const auto key_of = [&](std::uint32_t e, std::string& k) { word_order_key(list[e], k); };
            if (seen_before(key_, 2, key_of)) found |= bit(AdRule::BroadWordOrder);
            else remember(key_, 2, entries[i]);
        }
        for (std::size_t r = 0; r < kAdRuleCount; ++r)
            if (found & (std::uint32_t{1} << r)) note(static_cast<AdRule>(r), text);
        ++report_.checked;
        const bool rejected = (found & kRejectingBits) != 0;
        flags[i] = rejected ? 1 : 0;
        if (rejected) ++report_.rejected;
        // Adds the size of the step just finished, so several ad groups can share the counter. For
        // 100,000 entries it adds 65,536 and then 34,464.
        if (progress != nullptr && ((i + 1) % kProgressStep == 0 || i + 1 == entries.size()))
            progress->fetch_add(i % kProgressStep + 1, std::memory_order_relaxed);
    }
}

std::string rule_summary(AdRule rule, const ExportProfile& profile, std::uint64_t count) {
    const std::string n = format_with_commas(count);
    switch (rule) {
    case AdRule::ControlCharacter: return fill_template("줄바꿈·제어 문자 {}개", {n});
    // Shows the limit from the profile, which the user may have edited, not the platform's own
    // figure.
    case AdRule::TooLong: return fill_template("{}자 초과 {}개", {std::to_string(profile.max_chars), n});
    case AdRule::TooManyWords: return fill_template("{}단어 초과 {}개", {std::to_string(profile.max_words), n});
    case AdRule::Emoji: return fill_template("이모지 {}개", {n});
    case AdRule::ForbiddenCharacter: return fill_template("허용되지 않는 문자 {}개", {n});
    case AdRule::NotEncodable: return fill_template("템플릿 인코딩(CP949)에 없는 문자 {}개", {n});
    case AdRule::Duplicate:
        switch (rules_of(profile.platform).duplicates) {
        case DuplicateRule::IgnoreSpacesAndCase: return fill_template("공백 제거 후 중복 {}개", {n});
        case DuplicateRule::IgnoreCase: return fill_template("대소문자 무시 중복 {}개", {n});
        default: return fill_template("광고그룹 내 중복 {}개", {n});
        }
    case AdRule::BroadWordOrder: return fill_template("확장검색 어순만 다른 중복(경고) {}개", {n});
    case AdRule::QuestionableCharacter: return fill_template("확인이 필요한 문자(경고) {}개", {n});
    }
    return n;
}

std::string rule_cli_text(AdRule rule, const ExportProfile& profile) {
    switch (rule) {
    case AdRule::ControlCharacter: return "holding a line break or control character";
    case AdRule::TooLong: return "longer than " + std::to_string(profile.max_chars) + " characters";
    case AdRule::TooManyWords: return "longer than " + std::to_string(profile.max_words) + " words";
    case AdRule::Emoji: return "holding an emoji";
    case AdRule::ForbiddenCharacter: return "holding a character the platform refuses";
    case AdRule::NotEncodable: return "holding a character CP949 cannot write";
    case AdRule::Duplicate:
        switch (rules_of(profile.platform).duplicates) {
        case DuplicateRule::IgnoreSpacesAndCase: return "duplicates once spaces and case are ignored";
        case DuplicateRule::IgnoreCase: return "duplicates once case is ignored";
        default: return "duplicates within their ad group";
        }
    case AdRule::BroadWordOrder: return "broad-match word-order variants (warning)";
    case AdRule::QuestionableCharacter: return "holding a mark the platform may refuse (warning)";
    }
    return {};
}

}  // namespace kalvo
