// The combination run: keyword parsing, generation into one exactly sized
// arena, duplicate removal, filters, length limits and sorting, plus the
// expected-count, memory-estimate, reset and count-formatting helpers.
#include "core/combinator/engine.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "core/combinator/result_order.hpp"
#include "core/combinator/workspace_edit.hpp"
#include "core/short_copy.hpp"
#include "platform/big_buffer.hpp"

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

// A group's keywords with what generation needs about each of them. The
// byte totals size the run's buffers and tell the page toucher how far a
// row may write: a list made without them once let a sorted run write past
// the faulted-in pages, whose late touches then put zero bytes into
// results (Windows).
struct KeywordList {
    std::vector<std::string_view> words;
    std::vector<std::uint64_t> chars;  // Unicode scalar values per keyword
    std::uint64_t total_bytes = 0;
    std::uint64_t longest = 0;

    void add(std::string_view word, std::uint64_t scalars) {
        words.push_back(word);
        chars.push_back(scalars);
        total_bytes += word.size();
        longest = std::max<std::uint64_t>(longest, word.size());
    }
};

}  // namespace

namespace {
// Calls visit(keyword) for every keyword of a group text, in line order.
template <typename Visit>
void for_each_keyword(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        if (!line.empty()) visit(line);
        start = end + 1;
    }
}

}  // namespace

// The editor counts every frame: no list is built for that.
std::size_t count_keywords(std::string_view text) {
    std::size_t n = 0;
    for_each_keyword(text, [&](std::string_view) { ++n; });
    return n;
}

std::vector<std::string_view> parse_keywords(std::string_view text) {
    std::vector<std::string_view> keywords;
    for_each_keyword(text, [&](std::string_view w) { keywords.push_back(w); });
    return keywords;
}

namespace {
KeywordList make_keyword_list(std::string_view text) {
    KeywordList list;
    const std::vector<std::string_view> words = parse_keywords(text);
    list.words.reserve(words.size());
    list.chars.reserve(words.size());
    for (std::string_view w : words) list.add(w, scalar_count(w));
    return list;
}
}  // namespace

std::vector<std::uint64_t> keyword_counts(const std::vector<GroupData>& groups) {
    std::vector<std::uint64_t> counts;
    counts.reserve(groups.size());
    for (const GroupData& group : groups) counts.push_back(count_keywords(group.text));
    return counts;
}

namespace {
template <typename Count>
std::uint64_t pattern_product(const Pattern& pattern, const Count& count, std::size_t groups) {
    std::uint64_t product = 1;
    bool any = false;
    for (std::size_t g : pattern) {
        const std::uint64_t n = g < groups ? count(g) : 0;
        if (n == 0) continue;
        product = saturating_mul(product, n);
        any = true;
    }
    return any ? product : 0;
}
}  // namespace

std::uint64_t expected_count(KeywordCounts keyword_counts, const Pattern& pattern) {
    return keyword_counts.read_with(
        [&](const auto& count, std::size_t groups) { return pattern_product(pattern, count, groups); });
}

std::uint64_t expected_count(KeywordCounts keyword_counts, const std::vector<Pattern>& patterns) {
    if (keyword_counts.reads_records() && keyword_counts.size() < patterns.size()) {
        // A few groups in many patterns: their counts, read once into a list
        // of their own, are read faster by the patterns' loop than the
        // records (a key typed in a million patterns of three groups took
        // 2.5 ms of the window's time in place, 1.8 ms so).
        const std::vector<std::uint64_t> counts = keyword_counts.to_vector();
        return expected_count(KeywordCounts(counts), patterns);
    }
    return keyword_counts.read_with([&](const auto& count, std::size_t groups) {
        std::uint64_t total = 0;
        for (const auto& p : patterns) total = saturating_add(total, pattern_product(p, count, groups));
        return total;
    });
}

std::uint64_t expected_count(const std::vector<GroupData>& groups, const Pattern& pattern) {
    return expected_count(keyword_counts(groups), pattern);
}

std::uint64_t expected_count(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns) {
    return expected_count(keyword_counts(groups), patterns);
}

namespace {

// A resolved pattern: the keyword lists of its kept positions, in order.
struct PatternPlan {
    std::vector<const KeywordList*> positions;
    std::uint64_t count = 0;  // combinations, saturating
    std::uint64_t bytes = 0;  // arena bytes they take, saturating
};

std::vector<PatternPlan> plan_patterns(const std::vector<KeywordList>& lists, const std::vector<Pattern>& patterns,
                                       const CombineOptions& options) {
    std::vector<PatternPlan> plans;
    const std::uint64_t affix = options.prefix.size() + options.suffix.size();
    for (const auto& pattern : patterns) {
        PatternPlan plan;
        for (std::size_t g : pattern)
            if (g < lists.size() && !lists[g].words.empty()) plan.positions.push_back(&lists[g]);
        if (plan.positions.empty()) continue;
        const std::size_t m = plan.positions.size();
        // Every keyword of position k appears count / |K_k| times, and every
        // combination carries the affixes and m - 1 separators.
        std::uint64_t count = 1;
        std::uint64_t longest = affix;
        for (const KeywordList* p : plan.positions) {
            count = saturating_mul(count, p->words.size());
            longest = saturating_add(longest, p->longest);
        }
        const std::uint64_t fixed = saturating_add(affix, saturating_mul(options.separator.size(), m - 1));
        longest = saturating_add(longest, saturating_mul(options.separator.size(), m - 1));
        std::uint64_t bytes = saturating_mul(count, fixed);
        // The product of the other positions' sizes, from products of the
        // positions before and after k: a pattern may name a group a million
        // times. Every size is at least 1, so a saturated part means a
        // saturated whole and the split products stay exact below UINT64_MAX.
        std::vector<std::uint64_t> after(m + 1, 1);
        for (std::size_t k = m; k-- > 0;) after[k] = saturating_mul(after[k + 1], plan.positions[k]->words.size());
        std::uint64_t before = 1;
        for (std::size_t k = 0; k < m; ++k) {
            const std::uint64_t others = saturating_mul(before, after[k + 1]);
            bytes = saturating_add(bytes, saturating_mul(plan.positions[k]->total_bytes, others));
            before = saturating_mul(before, plan.positions[k]->words.size());
        }
        // Texts of 16 MiB and more carry their length in front of them.
        if (longest >= ResultList::kLongLength)
            bytes = saturating_add(bytes, saturating_mul(count, ResultList::kLongHeader));
        plan.count = count;
        plan.bytes = bytes;
        plans.push_back(std::move(plan));
    }
    return plans;
}

struct RunSize {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
};

RunSize run_size(const std::vector<PatternPlan>& plans) {
    RunSize size;
    for (const auto& p : plans) {
        size.entries = saturating_add(size.entries, p.count);
        size.bytes = saturating_add(size.bytes, p.bytes);
    }
    return size;
}

std::vector<KeywordList> parse_groups(const std::vector<GroupData>& groups) {
    std::vector<KeywordList> lists;
    lists.reserve(groups.size());
    for (const auto& g : groups) lists.push_back(make_keyword_list(g.text));
    return lists;
}

bool contains(std::string_view text, std::string_view term) {
    if (term.size() > text.size()) return false;
    // The windows searched per entry are a keyword long: a plain scan beats
    // the setup of a general substring search there.
    if (text.size() <= 64) {
        const std::size_t last = text.size() - term.size();
        for (std::size_t i = 0; i <= last; ++i) {
            std::size_t k = 0;
            while (k < term.size() && text[i + k] == term[k]) ++k;
            if (k == term.size()) return true;
        }
        return false;
    }
#if defined(__GLIBC__)
    return memmem(text.data(), text.size(), term.data(), term.size()) != nullptr;
#else
    return text.find(term) != std::string_view::npos;
#endif
}

bool contains_any(std::string_view text, const std::vector<std::string_view>& terms) {
    for (std::string_view t : terms)
        if (contains(text, t)) return true;
    return false;
}

// Whether some term occurs in `text` = stem + rest in a place that is not
// wholly inside the stem (those were checked once per stem).
bool contains_any_past(std::string_view text, std::size_t stem_size, const std::vector<std::string_view>& terms) {
    for (std::string_view t : terms) {
        const std::size_t back = std::min(stem_size, t.size() - 1);
        if (contains(text.substr(stem_size - back), t)) return true;
    }
    return false;
}

// A position's keywords rearranged so that the odometer emits combinations in
// byte order. Two combinations first differ at some position j; for j before
// the last, they compare as the keywords followed by the separator do, unless
// one of those (keyword + separator) texts is a prefix of the other: then the
// order depends on what follows. Keywords are therefore sorted by keyword +
// separator (by keyword + suffix at the last position, where a prefix simply
// sorts first) and grouped into clusters of such prefix chains; a keyword in a
// cluster of more than one marks its block of combinations as needing a real
// sort afterwards.
struct OrderedPosition {
    KeywordList list;
    std::vector<std::uint32_t> cluster;  // per keyword, in list order
    std::vector<char> ambiguous;         // per keyword: its cluster has more than one member
};

OrderedPosition order_position(const KeywordList& source, std::string_view tail, bool drop_equal) {
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    keyed.reserve(source.words.size());
    for (std::size_t i = 0; i < source.words.size(); ++i)
        keyed.emplace_back(std::string(source.words[i]).append(tail), static_cast<std::uint32_t>(i));
    std::sort(keyed.begin(), keyed.end());
    // With duplicate removal on, a repeated keyword only repeats combinations.
    if (drop_equal)
        keyed.erase(std::unique(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                    keyed.end());
    OrderedPosition out;
    std::uint32_t cluster = 0;
    std::size_t root = 0;
    std::vector<std::uint32_t> cluster_size;
    for (std::size_t r = 0; r < keyed.size(); ++r) {
        const std::uint32_t i = keyed[r].second;
        out.list.add(source.words[i], source.chars[i]);
        // In sorted order everything that starts with a text directly follows it.
        if (r > 0 && !keyed[r].first.starts_with(keyed[root].first)) {
            ++cluster;
            root = r;
        }
        out.cluster.push_back(cluster);
        if (cluster_size.size() <= cluster) cluster_size.push_back(0);
        ++cluster_size[cluster];
    }
    for (std::uint32_t c : out.cluster) out.ambiguous.push_back(cluster_size[c] > 1);
    return out;
}

// Thrown inside the run when its control asks it to stop; caught by
// run_combination, never seen by callers.
struct RunCancelled {};

// Publishes the count and honours a cancel request every
// kRunReportInterval combinations: one comparison per row otherwise.
class ProgressReporter {
public:
    explicit ProgressReporter(RunControl* control) : control_(control) {}
    void advance(std::uint64_t combinations) {
        done_ += combinations;
        if (control_ != nullptr && done_ >= next_report_) report();
    }
    // Between the phases after generation.
    void checkpoint() {
        if (control_ != nullptr) report();
    }

private:
    void report() {
        control_->generated.store(done_, std::memory_order_relaxed);
        if (control_->cancel_requested.load(std::memory_order_relaxed)) throw RunCancelled{};
        next_report_ = done_ + kRunReportInterval;
    }
    RunControl* control_;
    std::uint64_t done_ = 0;
    std::uint64_t next_report_ = 0;
};

// Writes every combination of the plans into the list, dropping at once the
// ones the filters and limits reject. They depend only on the text, so
// applying them before duplicate removal keeps exactly the entries that
// removal-then-filtering would keep.
class Generator {
public:
    // The touchers (may be null) fault in the arena's and the records' pages
    // ahead of the rows written.
    Generator(ResultList& list, const CombineOptions& options, ProgressReporter& progress, PageToucher* bytes_touch,
              PageToucher* records_touch)
        : progress_(progress),
          bytes_touch_(bytes_touch),
          records_touch_(records_touch),
          bytes_(detail::ResultListAccess::bytes(list)),
          records_(detail::ResultListAccess::records(list)),
          byte_size_(detail::ResultListAccess::byte_size(list)),
          options_(options),
          include_(split_terms(options.include_filter)),
          exclude_(split_terms(options.exclude_filter)),
          prefix_chars_(scalar_count(options.prefix)),
          suffix_chars_(scalar_count(options.suffix)),
          separator_chars_(scalar_count(options.separator)) {}

    // Emits one pattern in odometer order over `pos`. With `order` given (the
    // positions' cluster data), records the blocks of records that still need
    // sorting as [first, last) pairs in `unsorted`.
    void generate(const std::vector<const KeywordList*>& pos, const std::vector<const OrderedPosition*>* order,
                  std::vector<std::pair<std::size_t, std::size_t>>* unsorted) {
        const std::size_t m = pos.size();
        const KeywordList& last = *pos[m - 1];
        std::vector<std::size_t> idx(m, 0);
        std::string& stem = stem_;
        // The current ambiguous block: its first ambiguous position j, the
        // keywords before it and the cluster at j; empty when none.
        std::vector<std::size_t> block, next_block;
        std::size_t block_start = 0;
        for (;;) {
            if (order != nullptr) {
                next_block.clear();
                for (std::size_t j = 0; j + 1 < m; ++j) {
                    if (!(*order)[j]->ambiguous[idx[j]]) continue;
                    next_block.assign(idx.begin(), idx.begin() + static_cast<std::ptrdiff_t>(j));
                    next_block.push_back(j);
                    next_block.push_back((*order)[j]->cluster[idx[j]]);
                    break;
                }
                if (next_block != block) {
                    if (!block.empty()) unsorted->emplace_back(block_start, records_.size());
                    block.swap(next_block);
                    block_start = records_.size();
                }
            }
            // The stem is everything before the fastest-changing keyword.
            stem.assign(options_.prefix);
            std::uint64_t stem_chars = prefix_chars_;
            for (std::size_t k = 0; k + 1 < m; ++k) {
                stem += pos[k]->words[idx[k]];
                stem += options_.separator;
                stem_chars += pos[k]->chars[idx[k]] + separator_chars_;
            }
            // A term inside the stem decides the filter for the whole row.
            stem_included_ = include_.empty() || contains_any(stem, include_);
            const bool stem_excluded = !exclude_.empty() && contains_any(stem, exclude_);
            if (!stem_excluded) {
                const std::size_t row = last.words.size();
                if (bytes_touch_ != nullptr)
                    bytes_touch_->ensure(bytes_.size() + last.total_bytes +
                                         row * (stem.size() + options_.suffix.size() + ResultList::kLongHeader));
                if (records_touch_ != nullptr)
                    records_touch_->ensure((records_.size() + row) * sizeof(ResultList::Record));
                for (std::size_t j = 0; j < row; ++j) emit(stem, stem_chars, last.words[j], last.chars[j]);
            }
            progress_.advance(last.words.size());
            // Odometer over the remaining positions, last one fastest.
            std::size_t k = m - 1;
            while (k > 0) {
                if (++idx[k - 1] < pos[k - 1]->words.size()) break;
                idx[k - 1] = 0;
                --k;
            }
            if (k == 0) break;
        }
        if (!block.empty()) unsorted->emplace_back(block_start, records_.size());
    }

private:
    void emit(std::string_view stem, std::uint64_t stem_chars, std::string_view word, std::uint64_t word_chars) {
        const std::uint64_t chars = stem_chars + word_chars + suffix_chars_;
        if (options_.min_chars != 0 && chars < options_.min_chars) return;
        if (options_.max_chars != 0 && chars > options_.max_chars) return;
        const std::string_view suffix = options_.suffix;
        const std::size_t length = stem.size() + word.size() + suffix.size();
        std::size_t offset = bytes_.size();
        char* out = bytes_.data() + offset;
        if (length >= ResultList::kLongLength) {
            std::uint64_t n = length;
            std::memcpy(out, &n, ResultList::kLongHeader);
            out += ResultList::kLongHeader;
            offset += ResultList::kLongHeader;
        }
        copy_short(out, stem.data(), stem.size());
        copy_short(out + stem.size(), word.data(), word.size());
        copy_short(out + stem.size() + word.size(), suffix.data(), suffix.size());
        const std::string_view text(out, length);
        if (!stem_included_ && !contains_any_past(text, stem.size(), include_)) return;
        if (!exclude_.empty() && contains_any_past(text, stem.size(), exclude_)) return;
        // The arena was sized for every combination, so this never reallocates.
        bytes_.resize_uninitialized(offset + length);
        records_.push_back(ResultList::make_record(offset, length));
        byte_size_ += length;
    }

    ProgressReporter& progress_;
    PageToucher* bytes_touch_;
    PageToucher* records_touch_;
    detail::PodBuffer<char>& bytes_;
    detail::PodBuffer<ResultList::Record>& records_;
    std::size_t& byte_size_;
    const CombineOptions& options_;
    std::vector<std::string_view> include_;
    std::vector<std::string_view> exclude_;
    bool stem_included_ = true;  // an include term occurs in the current stem
    std::uint64_t prefix_chars_;
    std::uint64_t suffix_chars_;
    std::uint64_t separator_chars_;
    std::string stem_;
};

}  // namespace

std::uint64_t estimate_run_bytes(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns,
                                 const CombineOptions& options) {
    const auto lists = parse_groups(groups);
    const RunSize size = run_size(plan_patterns(lists, patterns, options));
    std::uint64_t total = saturating_add(size.bytes, saturating_mul(size.entries, sizeof(ResultList::Record)));
    if (options.sort_enabled)
        total = saturating_add(total, detail::sort_scratch_bytes(size.entries));
    else if (options.dedup_enabled)
        total = saturating_add(total, detail::DedupTable::bytes_for(size.entries));
    return total;
}

namespace {

void generate_all(const std::vector<PatternPlan>& plans, const CombineOptions& options, ResultList& results,
                  ProgressReporter& progress) {
    const RunSize size = run_size(plans);
    results.clear();
    auto& bytes = detail::ResultListAccess::bytes(results);
    auto& records = detail::ResultListAccess::records(results);
    auto& words = detail::ResultListAccess::word_scratch(results);
    auto& items = detail::ResultListAccess::sort_items(results);
    if (size.entries > SIZE_MAX || size.bytes > SIZE_MAX) throw std::bad_alloc();
    const bool fresh_bytes = bytes.reserve_discarding_for_filling(size.bytes);
    const bool fresh_records = records.reserve_discarding_for_filling(size.entries);
    // Fresh buffers that generation will fill have their pages faulted in
    // alongside it. With filters or limits they are upper bounds that may
    // stay mostly unused: their pages are then faulted in only where written.
    const bool fills_buffers = options.include_filter.empty() && options.exclude_filter.empty() &&
                               options.min_chars == 0 && options.max_chars == 0;
    std::optional<PageToucher> bytes_touch, records_touch;
    if (fills_buffers && fresh_bytes) bytes_touch.emplace(bytes.data(), bytes.capacity());
    if (fills_buffers && fresh_records)
        records_touch.emplace(reinterpret_cast<char*>(records.data()), records.capacity() * sizeof(ResultList::Record));

    // With sorting on, equal texts end up next to each other and are dropped
    // there; a hash table is needed only to keep first occurrences in place.
    // The word scratch holds that table, or else the merge buffer.
    if (!options.sort_enabled) items.release();

    Generator generator(results, options, progress, bytes_touch ? &*bytes_touch : nullptr,
                        records_touch ? &*records_touch : nullptr);
    const auto generated = [&] {
        bytes_touch.reset();
        records_touch.reset();
    };
    if (!options.sort_enabled) {
        for (const auto& plan : plans) generator.generate(plan.positions, nullptr, nullptr);
        generated();
        progress.checkpoint();
        if (options.dedup_enabled) detail::DedupTable(words, results.size()).remove_repeats(results);
        words.clear();
    } else {
        // Each pattern is emitted already sorted except for its ambiguous
        // blocks, which are sorted next; then the patterns' runs are merged.
        std::vector<std::size_t> run_starts;
        std::vector<std::pair<std::size_t, std::size_t>> unsorted;
        for (const auto& plan : plans) {
            const std::size_t m = plan.positions.size();
            std::vector<OrderedPosition> ordered;
            ordered.reserve(m);
            for (std::size_t j = 0; j < m; ++j)
                ordered.push_back(order_position(*plan.positions[j], j + 1 < m ? std::string_view(options.separator)
                                                                                 : std::string_view(options.suffix),
                                                 options.dedup_enabled));
            std::vector<const KeywordList*> pos;
            std::vector<const OrderedPosition*> order;
            for (const auto& o : ordered) {
                pos.push_back(&o.list);
                order.push_back(&o);
            }
            run_starts.push_back(results.size());
            generator.generate(pos, &order, &unsorted);
        }
        generated();
        for (const auto& [first, last] : unsorted) {
            progress.checkpoint();
            detail::sort_range(results, items, first, last);
        }
        progress.checkpoint();
        detail::merge_runs(results, words, std::move(run_starts));
        if (options.dedup_enabled) detail::unique_adjacent(results);
    }
}

}  // namespace

double run_combination(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns,
                       const CombineOptions& options, ResultList& results, RunControl* control) {
    const auto lists = parse_groups(groups);

    const auto start = std::chrono::steady_clock::now();
    const auto plans = plan_patterns(lists, patterns, options);
    ProgressReporter progress(control);
    try {
        generate_all(plans, options, results, progress);
    } catch (const RunCancelled&) {
        results.clear();
        control->cancelled = true;
    }
    const auto stop = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

void reset_workspace(Workspace& ws, ResultList& results, double& elapsed_ms, bool& custom_separator_mode,
                     std::uint64_t default_group_count, const std::string& default_separator) {
    ws.groups.clear();
    Pattern all;
    const std::uint64_t count = std::min(default_group_count, kMaxResetGroupCount);
    for (std::uint64_t i = 0; i < count; ++i) {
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
