// Ad groups by pattern, by one group's keyword, or one for all; found by
// walking the workspace's combinations beside the result list.
#include "core/export/ad_groups.hpp"

#include <limits>
#include <string_view>
#include <unordered_map>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"

namespace kalvo {
namespace {

// Gives each entry of a result list the id of its ad group, without any record of which
// combination made it. It replays the workspace's patterns in generation order and moves a cursor
// through the list whenever the combination at hand reads like the next entry. The cursor is
// shared by all patterns, so they must be walked in workspace order and the list must be unsorted,
// except for a single ad group, which skips the walk. Entries left over at the end mean that list
// and workspace do not belong together.
constexpr std::string_view kUnnamedGroup = "그룹 {}";

// Hands out ids that are also indexes into the caller's list of names. Equal names get the same
// id, so two patterns with the same name, or a keyword met in two patterns, end up in one ad
// group.
class AdGroupNames {
public:
    explicit AdGroupNames(std::vector<std::string>& names) : names_(names) {}
    std::uint32_t id(const std::string& name) {
        auto [it, added] = ids_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
        if (added) names_.push_back(name);
        return it->second;
    }

private:
    std::vector<std::string>& names_;
    std::unordered_map<std::string, std::uint32_t> ids_;
};

// One pattern as the run generates it: the keyword lists of the groups it
// names that exist and hold keywords, in order.
struct PatternWalk {
    std::vector<std::vector<std::string_view>> positions;
    // An index into `positions`, not a group number. For the pattern {0, 2} with group 0 empty,
    // group 2 sits at position 0.
    std::optional<std::size_t> chosen;  // position of the grouping group, if the pattern holds it
    std::uint32_t pattern_ad_group = 0;
};

// Does `entry` read stem + word + suffix?
bool reads_as(std::string_view entry, std::string_view stem, std::string_view word, std::string_view suffix) {
    // The length test comes first: it keeps substr() within range and stops stem and suffix from
    // overlapping. The entry "aba" starts with "ab" and ends with "ba", but is not "ab" + "" +
    // "ba".
    return entry.size() == stem.size() + word.size() + suffix.size() && entry.starts_with(stem) &&
           entry.substr(stem.size(), word.size()) == word && entry.ends_with(suffix);
}

class EntryMatcher {
public:
    EntryMatcher(const ResultList& entries, const CombineOptions& options, AdGroupAssignment& out)
        : entries_(entries), options_(options), out_(out) {}

    // Walks one pattern's combinations in odometer order (last position
    // fastest), giving every matched entry its ad group.
    template <typename AdGroupOf>
    void walk(const PatternWalk& pattern, AdGroupOf&& ad_group_of) {
        // The pattern needs at least one position, and each position at least one keyword; the
        // caller leaves out empty ones. With m == 0, m - 1 would wrap around.
        const std::size_t m = pattern.positions.size();
        std::vector<std::size_t> idx(m, 0);
        std::string stem;
        const auto& last = pattern.positions[m - 1];
        for (;;) {
            if (done()) return;
            // Holds all but the last word and is rebuilt only when one of those changes. With {a,
            // b}, {x, y} and a space as separator, "a " serves both x and y, then "b " does.
            stem.assign(options_.prefix);
            for (std::size_t k = 0; k + 1 < m; ++k) {
                stem += pattern.positions[k][idx[k]];
                stem += options_.separator;
            }
            // done() is tested on every turn because a match moves the cursor, and entries_[next_]
            // must not be read past the end. A combination that differs from the next entry is
            // passed over: for ax, ay, bx against the list ax, bx, ay matches nothing and bx takes
            // the second entry.
            for (std::size_t j = 0; j < last.size() && !done(); ++j) {
                idx[m - 1] = j;
                if (reads_as(entries_[next_], stem, last[j], options_.suffix))
                    out_.of_entry[next_++] = ad_group_of(idx);
            }
            // The inner loop has used up the last position, so the carry starts one before it.
            // With sizes 2 and 3 the first position goes 0, 1, then overflows at k == 0, which
            // ends the walk.
            idx[m - 1] = 0;
            std::size_t k = m - 1;
            while (k > 0) {
                --k;
                if (++idx[k] < pattern.positions[k].size()) break;
                idx[k] = 0;
                if (k == 0) return;
            }
            // A single position has nothing to carry into, and the inner loop has already covered
            // it. Without this return the same words would be tried again and again.
            if (m == 1) return;
        }
    }
    bool done() const { return next_ == entries_.size(); }

private:
    const ResultList& entries_;
    const CombineOptions& options_;
    AdGroupAssignment& out_;
    // The first entry without an ad group. It is kept between walk() calls, so each pattern goes
    // on where the one before stopped.
    std::size_t next_ = 0;
};

}  // namespace

// The fallback counts from 1: an unnamed group at index 2 becomes "그룹 3".
std::string shown_group_name(const std::vector<GroupData>& groups, std::size_t index) {
    if (index < groups.size() && !groups[index].name.empty()) return groups[index].name;
    return fill_template(kUnnamedGroup, {std::to_string(index + 1)});
}

std::string pattern_ad_group_name(const std::vector<GroupData>& groups, const Pattern& pattern) {
    std::string name;
    for (std::size_t g : pattern) {
        // Groups that no longer exist are left out of the name, but existing ones without keywords
        // stay in it, although the walk skips them.
        if (g >= groups.size()) continue;
        if (!name.empty()) name += '+';
        name += shown_group_name(groups, g);
    }
    return name;
}

std::optional<AdGroupAssignment> assign_ad_groups(const Workspace& workspace, const ResultList& entries,
                                                  const ExportProfile& profile) {
    // Ids and entry indexes are 32-bit, and the largest value is reserved below to mark a keyword
    // without an id.
    if (entries.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    AdGroupAssignment out;
    out.of_entry.assign(entries.size(), 0);
    if (profile.ad_group_mode == AdGroupMode::Single) {
        out.names.push_back(profile.single_ad_group);
        return out;
    }

    AdGroupNames names(out.names);
    std::vector<std::vector<std::string_view>> keywords;
    keywords.reserve(workspace.groups.size());
    for (const auto& g : workspace.groups) keywords.push_back(parse_keywords(g.text));

    EntryMatcher matcher(entries, workspace.options, out);
    const bool by_keyword = profile.ad_group_mode == AdGroupMode::GroupKeyword;
    for (const auto& pattern : workspace.patterns) {
        PatternWalk walk;
        for (std::size_t g : pattern) {
            if (g >= keywords.size() || keywords[g].empty()) continue;
            // Must run before the push, while the size is still the index this group will get. If
            // the pattern names the group twice, its first place counts.
            if (by_keyword && g == profile.ad_group_group && !walk.chosen) walk.chosen = walk.positions.size();
            walk.positions.push_back(keywords[g]);
        }
        if (walk.positions.empty()) continue;
        // In keyword mode, a pattern that does not hold the chosen group falls back to an ad group
        // named after the pattern.
        if (!by_keyword || !walk.chosen) {
            const std::uint32_t id = names.id(pattern_ad_group_name(workspace.groups, pattern));
            matcher.walk(walk, [id](const std::vector<std::size_t>&) { return id; });
            continue;
        }
        // One id per keyword of the chosen position, named when first met.
        const auto& chosen_words = walk.positions[*walk.chosen];
        // Remembers the id per keyword, so the name is built and looked up once and not for every
        // entry. A keyword that matches no entry never gets an ad group.
        std::vector<std::uint32_t> ids(chosen_words.size(), std::numeric_limits<std::uint32_t>::max());
        const std::size_t position = *walk.chosen;
        matcher.walk(walk, [&](const std::vector<std::size_t>& idx) {
            std::uint32_t& id = ids[idx[position]];
            if (id == std::numeric_limits<std::uint32_t>::max()) id = names.id(std::string(chosen_words[idx[position]]));
            return id;
        });
    }
    if (!matcher.done()) return std::nullopt;
    return out;
}

}  // namespace kalvo
