// The workspace document's reader: nlohmann's SAX parser drives a handler
// that fills a SessionState as the text goes by, so no tree of the document
// is ever built. Reading a million groups (a 41 MB file) through a tree
// peaked at 562 MB, this way at 120 MB (bench/read_huge_workspaces.sh).
//
// The rules are the strict reader's: one JSON object of valid UTF-8 with
// the seven members, each once and of its type; unknown members skipped
// whatever they hold; a group is an object with one string "name" and one
// string "text" (other members skipped); a pattern an array of plain
// non-negative integers. Anything else refuses the whole document.
#include <bitset>
#include <cstdint>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/persistence/json_doc.hpp"
#include "app/persistence/session.hpp"
#include "platform/memory_budget.hpp"

namespace kalvo {
namespace {

using Json = nlohmann::json;

enum Member : std::size_t { kGroups, kPatterns, kSeparator, kPrefix, kSuffix, kDedup, kSort, kMemberCount, kUnknown };
constexpr std::string_view kMemberNames[kMemberCount] = {
    "groups", "patterns", "separator", "prefix", "suffix", "dedup_enabled", "sort_enabled"};

enum GroupField : std::uint8_t { kName, kText, kOtherField };

// The end of the string whose opening quotation mark is at `open`: the
// place of its closing one, or npos. Strings are most of a document's
// bytes; memchr passes over them several times faster than a byte loop.
std::size_t string_end(std::string_view text, std::size_t open) {
    std::size_t at = open + 1;
    for (;;) {
        const void* quote = std::memchr(text.data() + at, '"', text.size() - at);
        if (quote == nullptr) return std::string_view::npos;
        at = static_cast<std::size_t>(static_cast<const char*>(quote) - text.data());
        std::size_t backslashes = 0;
        while (at - backslashes > open + 1 && text[at - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return at;
        ++at;
    }
}

// How many objects the document's "groups" list holds, from a pass over
// its structure alone, so that the list is made at its size at once. Grown
// by doubling, a million groups (64 MB) needed 100 MB while the last
// growth moved them. It is only a size to reserve: whether the document is
// valid the parser decides, and a "groups" spelled with escapes is not
// counted (the list then grows as it is read).
std::size_t listed_groups(std::string_view text) {
    std::size_t depth = 0, groups = 0;
    std::string_view last_member;  // the last string at the document's level: a member's name before its value
    bool in_groups = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        switch (text[at]) {
            case '"': {
                const std::size_t end = string_end(text, at);
                if (end == std::string_view::npos) return groups;
                if (depth == 1) last_member = text.substr(at + 1, end - at - 1);
                at = end;
                break;
            }
            case '[':
                if (depth == 1 && last_member == "groups") in_groups = true;
                ++depth;
                break;
            case '{':
                if (depth == 2 && in_groups) ++groups;
                ++depth;
                break;
            case ']':
            case '}':
                if (depth == 0) return groups;
                if (--depth == 1) in_groups = false;
                break;
            default: break;
        }
    }
    return groups;
}

class SessionBuilder {
public:
    SessionBuilder(std::uint64_t max_bytes, std::size_t listed_groups)
        : max_bytes_(max_bytes), listed_groups_(listed_groups) {}

    SessionState state;
    bool complete() const { return finished_; }

    bool null() { return skipping(); }
    bool boolean(bool b) {
        if (skipping()) return true;
        if (at_ != Level::Document || (member_ != kDedup && member_ != kSort)) return false;
        (member_ == kDedup ? state.dedup_enabled : state.sort_enabled) = b;
        return true;
    }
    bool number_integer(Json::number_integer_t) { return skipping(); }  // written with a minus sign
    bool number_unsigned(Json::number_unsigned_t n) {
        if (skipping()) return true;
        if (at_ != Level::Pattern) return false;
        state.patterns.back().push_back(static_cast<std::size_t>(n));
        return count(sizeof(std::size_t));
    }
    bool number_float(Json::number_float_t, const Json::string_t&) { return skipping(); }
    bool string(Json::string_t& s) {
        if (skipping()) return true;
        std::string* target = nullptr;
        if (at_ == Level::Document && (member_ == kSeparator || member_ == kPrefix || member_ == kSuffix))
            target = member_ == kSeparator ? &state.separator : member_ == kPrefix ? &state.prefix : &state.suffix;
        else if (at_ == Level::Group && field_ != kOtherField)
            target = field_ == kName ? &state.groups.back().name : &state.groups.back().text;
        if (!target) return false;
        // The lexer's buffer is moved, not copied: each text exists once.
        *target = std::move(s);
        return count(target->size());
    }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        if (skipping()) return enter_skipped();
        if (at_ == Level::Outside) return enter(Level::Document);
        if (at_ != Level::Groups) return false;
        state.groups.emplace_back();
        group_fields_.reset();
        return count(2 * sizeof(GroupData)) && enter(Level::Group);
    }
    bool start_array(std::size_t) {
        if (skipping()) return enter_skipped();
        if (at_ == Level::Document && member_ == kGroups) {
            // A list the memory check would refuse anyway is not made room for.
            if (listed_groups_ <= max_bytes_ / (2 * sizeof(GroupData))) state.groups.reserve(listed_groups_);
            return enter(Level::Groups);
        }
        if (at_ == Level::Document && member_ == kPatterns) return enter(Level::Patterns);
        if (at_ != Level::Patterns) return false;
        state.patterns.emplace_back();
        return count(2 * sizeof(Pattern)) && enter(Level::Pattern);
    }
    bool key(Json::string_t& k) {
        if (skipped_depth_ > 0) return true;
        if (at_ == Level::Document) {
            std::size_t m = 0;
            while (m < kMemberCount && kMemberNames[m] != k) ++m;
            member_ = m == kMemberCount ? kUnknown : static_cast<Member>(m);
            if (member_ == kUnknown) return true;
            if (members_[member_]) return false;  // twice
            members_[member_] = true;
            return true;
        }
        // Inside a group (keys come only in objects, and the only objects
        // outside skipped values are the document and its groups).
        field_ = k == "name" ? kName : k == "text" ? kText : kOtherField;
        if (field_ == kOtherField) return true;
        if (group_fields_[field_]) return false;
        group_fields_[field_] = true;
        return true;
    }
    bool end_object() {
        if (skipped_depth_ > 0) return leave_skipped();
        if (at_ == Level::Group) {
            if (!group_fields_.all()) return false;
            at_ = Level::Groups;
            return true;
        }
        // The document itself.
        finished_ = members_.all();
        at_ = Level::Outside;
        return finished_;
    }
    bool end_array() {
        if (skipped_depth_ > 0) return leave_skipped();
        // A pattern read index by index grew by doubling: its slack goes now.
        if (at_ == Level::Pattern) state.patterns.back().shrink_to_fit();
        at_ = at_ == Level::Pattern ? Level::Patterns : Level::Document;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Where the next value goes: the document's member `member_`, an element
    // of the groups or patterns list, a group's field `field_`, or an index.
    enum class Level : std::uint8_t { Outside, Document, Groups, Group, Patterns, Pattern };

    // True when the value now arriving is not kept: inside or at the place
    // of an unknown member (any value is allowed there).
    bool skipping() const {
        return skipped_depth_ > 0 || (at_ == Level::Document && member_ == kUnknown) ||
               (at_ == Level::Group && field_ == kOtherField);
    }
    bool enter_skipped() {
        ++skipped_depth_;
        return true;
    }
    bool leave_skipped() {
        --skipped_depth_;
        return true;
    }
    bool enter(Level level) {
        at_ = level;
        return true;
    }
    // Counts memory kept (vectors grow by doubling, hence twice the
    // records): a document bigger than a run may use is refused.
    bool count(std::uint64_t bytes) {
        kept_bytes_ += bytes;
        return kept_bytes_ <= max_bytes_;
    }

    std::uint64_t max_bytes_;
    std::size_t listed_groups_;
    std::uint64_t kept_bytes_ = 0;
    Level at_ = Level::Outside;
    Member member_ = kUnknown;
    GroupField field_ = kOtherField;
    std::bitset<kMemberCount> members_;
    std::bitset<2> group_fields_;
    std::size_t skipped_depth_ = 0;  // containers open inside a skipped value
    bool finished_ = false;
};

}  // namespace

std::optional<SessionState> read_session_state(std::string_view text, std::uint64_t max_bytes) {
    const auto value = json::strict_value_text(text);
    if (!value) return std::nullopt;
    SessionBuilder builder(max_bytes, listed_groups(*value));
    try {
        if (!Json::sax_parse(value->begin(), value->end(), &builder, Json::input_format_t::json,
                             /*strict=*/true, /*ignore_comments=*/false) ||
            !builder.complete())
            return std::nullopt;
    } catch (const std::exception&) {  // running out of memory included: the file is not read
        return std::nullopt;
    }
    return std::move(builder.state);
}

std::optional<SessionState> read_session_state(std::string_view text) {
    return read_session_state(text, run_memory_budget());
}

}  // namespace kalvo
