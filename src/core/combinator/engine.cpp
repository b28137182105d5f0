// Straightforward first version of the engine; to be tuned.
#include "core/combinator/engine.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <unordered_set>

#include "core/combinator/workspace_edit.hpp"

namespace kalvo {
namespace {

// Length of the UTF-8 White_Space character starting at s[i], or 0.
std::size_t white_space_length(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;                       // U+1680
    if (c == 0xE2 && at(1) == 0x80 && ((at(2) >= 0x80 && at(2) <= 0x8A) || at(2) == 0xA8 ||
                                        at(2) == 0xA9 || at(2) == 0xAF)) return 3;    // U+2000..200A, 2028, 2029, 202F
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;                       // U+205F
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;                       // U+3000
    return 0;
}

std::string_view trim(std::string_view line) {
    std::size_t b = 0;
    while (b < line.size()) {
        std::size_t n = white_space_length(line, b);
        if (n == 0) break;
        b += n;
    }
    line.remove_prefix(b);
    // Trim from the end: scan forward remembering where trailing space starts.
    std::size_t end = 0, i = 0;
    while (i < line.size()) {
        std::size_t n = white_space_length(line, i);
        if (n == 0) { ++i; end = i; } else i += n;
    }
    return line.substr(0, end);
}

std::size_t scalar_count(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::vector<std::string_view> split_terms(std::string_view text) {
    std::vector<std::string_view> terms;
    std::size_t i = 0, start = 0;
    bool in_term = false;
    while (i < text.size()) {
        std::size_t n = white_space_length(text, i);
        if (n > 0) {
            if (in_term) terms.push_back(text.substr(start, i - start));
            in_term = false;
            i += n;
        } else {
            if (!in_term) { start = i; in_term = true; }
            ++i;
        }
    }
    if (in_term) terms.push_back(text.substr(start));
    return terms;
}

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

}  // namespace

std::vector<std::string_view> parse_keywords(std::string_view text) {
    std::vector<std::string_view> keywords;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        if (!line.empty()) keywords.push_back(line);
        start = end + 1;
    }
    return keywords;
}

std::uint64_t expected_count(const std::vector<GroupData>& groups, const Pattern& pattern) {
    std::uint64_t product = 1;
    bool any = false;
    for (std::size_t g : pattern) {
        if (g >= groups.size()) continue;
        std::size_t n = parse_keywords(groups[g].text).size();
        if (n == 0) continue;
        product = saturating_mul(product, n);
        any = true;
    }
    return any ? product : 0;
}

std::uint64_t expected_count(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns) {
    std::uint64_t total = 0;
    for (const auto& p : patterns) total = saturating_add(total, expected_count(groups, p));
    return total;
}

std::uint64_t estimate_run_bytes(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns,
                                 const CombineOptions&) {
    return saturating_mul(expected_count(groups, patterns), 64);
}

double run_combination(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns,
                       const CombineOptions& options, ResultList& results) {
    std::vector<std::vector<std::string_view>> keywords;
    keywords.reserve(groups.size());
    for (const auto& g : groups) keywords.push_back(parse_keywords(g.text));

    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> list;
    for (const auto& pattern : patterns) {
        std::vector<const std::vector<std::string_view>*> pos;
        for (std::size_t g : pattern)
            if (g < keywords.size() && !keywords[g].empty()) pos.push_back(&keywords[g]);
        if (pos.empty()) continue;
        std::vector<std::size_t> idx(pos.size(), 0);
        for (;;) {
            std::string s = options.prefix;
            for (std::size_t k = 0; k < pos.size(); ++k) {
                if (k > 0) s += options.separator;
                s += (*pos[k])[idx[k]];
            }
            s += options.suffix;
            list.push_back(std::move(s));
            std::size_t k = pos.size();
            while (k > 0) {
                if (++idx[k - 1] < pos[k - 1]->size()) break;
                idx[k - 1] = 0;
                --k;
            }
            if (k == 0) break;
        }
    }
    if (options.dedup_enabled) {
        std::unordered_set<std::string_view> seen(list.size() * 2);
        std::vector<std::string> kept;
        for (auto& s : list)
            if (seen.insert(s).second) kept.push_back(s);
        list = std::move(kept);
    }
    auto contains_any = [](std::string_view s, const std::vector<std::string_view>& terms) {
        return std::any_of(terms.begin(), terms.end(), [&](auto t) { return s.find(t) != std::string_view::npos; });
    };
    auto include = split_terms(options.include_filter);
    auto exclude = split_terms(options.exclude_filter);
    std::erase_if(list, [&](const std::string& s) {
        if (!include.empty() && !contains_any(s, include)) return true;
        if (!exclude.empty() && contains_any(s, exclude)) return true;
        std::size_t n = scalar_count(s);
        if (options.min_chars != 0 && n < options.min_chars) return true;
        if (options.max_chars != 0 && n > options.max_chars) return true;
        return false;
    });
    if (options.sort_enabled) std::stable_sort(list.begin(), list.end());
    auto stop = std::chrono::steady_clock::now();
    results.clear();
    for (const auto& s : list) results.push_back(s);
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

void reset_workspace(Workspace& ws, ResultList& results, double& elapsed_ms, bool& custom_separator_mode,
                     std::uint64_t default_group_count, const std::string& default_separator) {
    ws.groups.clear();
    Pattern all;
    for (std::uint64_t i = 0; i < default_group_count; ++i) {
        ws.groups.push_back({default_group_name(i + 1), {}});
        all.push_back(i);
    }
    ws.patterns.assign(1, all);
    ws.options.separator = default_separator;
    custom_separator_mode = false;
    ws.options.prefix.clear();
    ws.options.suffix.clear();
    ws.options.include_filter.clear();
    ws.options.exclude_filter.clear();
    ws.options.min_chars = 0;
    ws.options.max_chars = 0;
    results.clear();
    elapsed_ms = 0.0;
}

std::string format_with_commas(std::uint64_t n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace kalvo
