// The naive run the tuned engine is measured against. Same results, none of
// the care: every combination is its own heap string.
#include "baseline.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "core/combinator/engine.hpp"

namespace kalvo::bench {
namespace {

std::vector<std::string> split_terms(const std::string& filter) {
    // The benchmark filters use plain spaces only.
    std::vector<std::string> terms;
    std::string cur;
    // The added space flushes the last term. With "ab  c" the terms are "ab" and "c"; the empty
    // piece between the two spaces is dropped.
    for (char c : filter + " ") {
        if (c == ' ') {
            if (!cur.empty()) terms.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return terms;
}

// False for an empty term list, so the caller has to treat an empty include filter as no filter
// before asking.
bool contains_any(const std::string& s, const std::vector<std::string>& terms) {
    return std::any_of(terms.begin(), terms.end(), [&](const std::string& t) { return s.find(t) != std::string::npos; });
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "서울" is six bytes but counts
// as 2.
std::size_t chars(const std::string& s) {
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::vector<std::string> baseline_run(const Workspace& ws) {
    const CombineOptions& o = ws.options;
    std::vector<std::vector<std::string_view>> keywords;
    for (const auto& g : ws.groups) keywords.push_back(parse_keywords(g.text));
    std::vector<std::string> list;
    for (const auto& pattern : ws.patterns) {
        // These pointers stay valid because keywords no longer grows once the patterns are walked.
        // A group that is out of range or has no keywords drops out of the pattern instead of
        // emptying it.
        std::vector<const std::vector<std::string_view>*> pos;
        for (std::size_t g : pattern)
            if (g < keywords.size() && !keywords[g].empty()) pos.push_back(&keywords[g]);
        if (pos.empty()) continue;
        std::size_t count = 1;
        for (auto* p : pos) count *= p->size();
        list.reserve(list.size() + count);
        std::vector<std::size_t> idx(pos.size(), 0);
        for (;;) {
            std::string s;
            s.reserve(64);
            s += o.prefix;
            for (std::size_t k = 0; k < pos.size(); ++k) {
                if (k > 0) s += o.separator;
                s += (*pos[k])[idx[k]];
            }
            s += o.suffix;
            list.push_back(std::move(s));
            // Counts up like an odometer, last position fastest: sizes 2 and 3 give 00, 01, 02,
            // 10, 11, 12. A position that wraps to 0 carries to its left, and k reaches 0 once all
            // have wrapped.
            std::size_t k = pos.size();
            while (k > 0) {
                if (++idx[k - 1] < pos[k - 1]->size()) break;
                idx[k - 1] = 0;
                --k;
            }
            if (k == 0) break;
        }
    }
    if (o.dedup_enabled) {
        std::unordered_set<std::string> seen(list.size());
        std::vector<std::string> kept;
        // The first of equal strings stays, in list order; seen holds its own copy, so moving s
        // out leaves it intact.
        for (auto& s : list)
            if (seen.insert(s).second) kept.push_back(std::move(s));
        list = std::move(kept);
    }
    const auto include = split_terms(o.include_filter);
    const auto exclude = split_terms(o.exclude_filter);
    std::erase_if(list, [&](const std::string& s) {
        if (!include.empty() && !contains_any(s, include)) return true;
        if (!exclude.empty() && contains_any(s, exclude)) return true;
        const std::size_t n = chars(s);
        // A bound of 0 means no bound, and both bounds are inclusive.
        return (o.min_chars != 0 && n < o.min_chars) || (o.max_chars != 0 && n > o.max_chars);
    });
    if (o.sort_enabled) std::stable_sort(list.begin(), list.end());
    return list;
}

}  // namespace kalvo::bench
