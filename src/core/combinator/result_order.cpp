// Duplicate table and record sort of a run. Both work on 8-byte records over
// the result arena; texts are compared as raw bytes (memcmp order, which for
// UTF-8 is Unicode code point order).
#include "core/combinator/result_order.hpp"

#include <xxhash.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "core/text_compare.hpp"

namespace kalvo::detail {
namespace {

// A slot holds the remembered record index + 1 (0 = empty) in its low
// 40 bits and 24 bits of the hash above it, so that a probe only reads the
// arena when those 24 bits already match.
constexpr std::uint64_t kIndexBits = 40;
constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

}  // namespace

std::uint64_t DedupTable::slot_count(std::uint64_t max_entries) {
    std::uint64_t n = max_entries > UINT64_MAX / 3 ? UINT64_MAX : max_entries + max_entries / 2;
    return std::max<std::uint64_t>(n, 16);
}

std::uint64_t DedupTable::bytes_for(std::uint64_t max_entries) {
    return saturating_mul(slot_count(max_entries), sizeof(std::uint64_t));
}

DedupTable::DedupTable(PodBuffer<std::uint64_t>& storage, std::uint64_t max_entries) {
    count_ = slot_count(max_entries);
    storage.resize_uninitialized(count_);
    slots_ = storage.data();
    std::fill(slots_, slots_ + count_, std::uint64_t{0});
}

void DedupTable::remove_repeats(ResultList& list) {
    PodBuffer<ResultList::Record>& records = ResultListAccess::records(list);
    const std::size_t n = records.size();
    // The table is far larger than the caches: hash a batch of entries and
    // prefetch their slots before probing, so the misses overlap. Entries are
    // still inserted strictly in list order, so the first of equal texts wins
    // even within a batch.
    constexpr std::size_t kBatch = 16;
    std::uint64_t hashes[kBatch];
    std::uint64_t positions[kBatch];
    std::size_t kept = 0;
    std::size_t bytes = 0;
    for (std::size_t base = 0; base < n; base += kBatch) {
        const std::size_t batch = std::min(kBatch, n - base);
        for (std::size_t k = 0; k < batch; ++k) {
            const std::string_view t = list.view(records[base + k]);
            hashes[k] = XXH3_64bits(t.data(), t.size());
            // Multiply-shift maps the hash onto any table size.
            positions[k] = static_cast<std::uint64_t>((static_cast<unsigned __int128>(hashes[k]) * count_) >> 64);
            __builtin_prefetch(slots_ + positions[k], 1);
        }
        for (std::size_t k = 0; k < batch; ++k) {
            const ResultList::Record record = records[base + k];
            const std::string_view text = list.view(record);
            const std::uint64_t tag = (hashes[k] & 0xFFFFFF) << kIndexBits;
            bool repeat = false;
            for (std::uint64_t pos = positions[k];;) {
                const std::uint64_t slot = slots_[pos];
                if (slot == 0) {
                    slots_[pos] = tag | (kept + 1);
                    break;
                }
                if ((slot & ~kIndexMask) == tag && text_equal(list.view(records[(slot & kIndexMask) - 1]), text)) {
                    repeat = true;
                    break;
                }
                if (++pos == count_) pos = 0;
            }
            if (repeat) continue;
            // Kept entries move down in place; remembered indices name their
            // new places, which are written before anyone compares with them.
            records[kept++] = record;
            bytes += text.size();
        }
    }
    records.resize_uninitialized(kept);
    ResultListAccess::byte_size(list) = bytes;
}

std::uint64_t sort_scratch_bytes(std::uint64_t entries) {
    // Sort items for the largest range sorted directly, plus merge scratch
    // for the shorter of two runs; the first buffer keeps its capacity while
    // the second is in use.
    const std::uint64_t items = saturating_mul(entries, sizeof(SortItem));
    const std::uint64_t merge = saturating_mul(entries / 2, sizeof(std::uint64_t));
    return items > UINT64_MAX - merge ? UINT64_MAX : items + merge;
}

namespace {

// Key = bytes [depth, depth + 8) of the text, big-endian, zero padded.
std::uint64_t load_key(const char* text, std::uint64_t length, std::uint64_t depth) {
    // A whole window is one load and a short tail a few byte moves, not a
    // memcpy call of variable length for each of millions of keys.
    std::uint64_t k;
    if (depth + 8 <= length) {
        std::memcpy(&k, text + depth, 8);
    } else {
        unsigned char buf[8] = {};
        for (std::uint64_t i = depth; i < length; ++i) buf[i - depth] = static_cast<unsigned char>(text[i]);
        std::memcpy(&k, buf, 8);
    }
    return __builtin_bswap64(k);
}

class RecordSorter {
public:
    explicit RecordSorter(const ResultList& list) : list_(list) {}

    // Sorts items already carrying their keys at depth 0.
    void sort(SortItem* first, SortItem* last) {
        std::vector<Range> stack;
        stack.push_back({first, last, 0});
        while (!stack.empty()) {
            Range r = stack.back();
            stack.pop_back();
            sort_range(r, stack);
        }
    }

private:
    struct Range {
        SortItem* first;
        SortItem* last;
        std::uint64_t depth;
    };

    // Bytes left after `depth`, capped at 9: 0..8 means the text ends inside
    // the key window (the zero padding then makes it a prefix of every other
    // text with the same key, and texts with equal key and equal class are
    // equal); 9 means it continues past the window.
    std::uint64_t rest_class(const SortItem& it, std::uint64_t depth) const {
        std::uint64_t n = list_.record_length(it.record);
        return std::min<std::uint64_t>(n - depth, 9);
    }

    bool full_less(const SortItem& a, const SortItem& b, std::uint64_t depth) const {
        std::string_view x = list_.view(a.record).substr(depth);
        std::string_view y = list_.view(b.record).substr(depth);
        return text_less(x, y);
    }

    void sort_range(Range r, std::vector<Range>& stack) {
        const std::ptrdiff_t n = r.last - r.first;
        const std::uint64_t depth = r.depth;
        if (n < 2) return;
        if (n <= 16) {
            // Insertion sort on whole texts; small buckets are common deep down.
            for (SortItem* i = r.first + 1; i < r.last; ++i) {
                SortItem v = *i;
                SortItem* j = i;
                while (j > r.first && full_less(v, *(j - 1), depth)) {
                    *j = *(j - 1);
                    --j;
                }
                *j = v;
            }
            return;
        }
        if (depth > 0) {
            for (SortItem* i = r.first; i < r.last; ++i) {
                std::string_view t = list_.view(i->record);
                i->key = load_key(t.data(), t.size(), depth);
            }
        }
        std::sort(r.first, r.last, [&](const SortItem& a, const SortItem& b) {
            if (a.key != b.key) return a.key < b.key;
            return rest_class(a, depth) < rest_class(b, depth);
        });
        // Runs that agree on the whole window and all continue need the next
        // 8 bytes to be ordered.
        for (SortItem* i = r.first; i < r.last;) {
            SortItem* j = i + 1;
            if (rest_class(*i, depth) == 9) {
                while (j < r.last && j->key == i->key) ++j;
                if (j - i > 1) stack.push_back({i, j, depth + 8});
            } else {
                while (j < r.last && j->key == i->key && rest_class(*j, depth) != 9) ++j;
            }
            i = j;
        }
    }

    const ResultList& list_;
};

}  // namespace

void sort_range(ResultList& list, PodBuffer<SortItem>& scratch, std::size_t first, std::size_t last) {
    if (last - first < 2) return;
    PodBuffer<ResultList::Record>& records = ResultListAccess::records(list);
    const std::size_t n = last - first;
    scratch.resize_uninitialized(n);
    SortItem* items = scratch.data();
    for (std::size_t i = 0; i < n; ++i) {
        std::string_view t = list.view(records[first + i]);
        items[i] = {load_key(t.data(), t.size(), 0), records[first + i]};
    }

    // Two halves split at a key boundary sort independently: every key on the
    // left is smaller than every key on the right, so no run of equal keys
    // (which deeper passes refine) straddles the split.
    constexpr std::size_t kParallelMinimum = std::size_t{1} << 16;
    SortItem* split = items;
    if (n >= kParallelMinimum && std::thread::hardware_concurrency() >= 2) {
        auto by_key = [](const SortItem& a, const SortItem& b) { return a.key < b.key; };
        std::nth_element(items, items + n / 2, items + n, by_key);
        const std::uint64_t pivot = items[n / 2].key;
        split = std::partition(items, items + n / 2, [&](const SortItem& a) { return a.key < pivot; });
    }
    if (split != items) {
        // An exception escaping a thread would end the process: a failure on
        // either side is rethrown here, after both halves have stopped.
        std::exception_ptr left_failure;
        std::thread left([&] {
            try {
                RecordSorter(list).sort(items, split);
            } catch (...) {
                left_failure = std::current_exception();
            }
        });
        try {
            RecordSorter(list).sort(split, items + n);
        } catch (...) {
            left.join();
            throw;
        }
        left.join();
        if (left_failure) std::rethrow_exception(left_failure);
    } else {
        RecordSorter(list).sort(items, items + n);
    }
    for (std::size_t i = 0; i < n; ++i) records[first + i] = items[i].record;
    scratch.clear();
}

namespace {

// Merges the adjacent sorted runs r[s, m) and r[m, e) in place with scratch
// for the shorter run only. Each element of the shorter run finds its place
// in the longer one by galloping, so a small run merged into a large one
// costs about |short| * log(|long| / |short|) comparisons plus block moves.
// Equal texts may land on either side of each other.
class RunMerger {
public:
    RunMerger(const ResultList& list, std::uint64_t* r, PodBuffer<std::uint64_t>& scratch)
        : list_(list), r_(r), scratch_(scratch) {}

    void merge(std::size_t s, std::size_t m, std::size_t e) {
        if (m - s <= e - m) merge_short_left(s, m, e); else merge_short_right(s, m, e);
    }

private:
    bool less(std::uint64_t a, std::uint64_t b) const { return text_less(list_.view(a), list_.view(b)); }

    // Left run is the shorter: move it out, fill from the left.
    void merge_short_left(std::size_t s, std::size_t m, std::size_t e) {
        const std::size_t na = m - s;
        scratch_.resize_uninitialized(na);
        std::uint64_t* a = scratch_.data();
        std::memcpy(a, r_ + s, na * sizeof(std::uint64_t));
        std::size_t w = s, ib = m;
        for (std::size_t ia = 0; ia < na; ++ia) {
            const std::uint64_t x = a[ia];
            // p = first index in [ib, e) whose text is not below x; the
            // probes run ib, ib + 1, ib + 3, ib + 7, ...
            std::size_t lo = ib, hi = e, step = 1;
            while (lo < e) {
                const std::size_t probe = std::min(lo + step - 1, e - 1);
                if (!less(r_[probe], x)) {
                    hi = probe;
                    break;
                }
                lo = probe + 1;
                step *= 2;
            }
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (less(r_[mid], x)) lo = mid + 1; else hi = mid;
            }
            std::memmove(r_ + w, r_ + ib, (lo - ib) * sizeof(std::uint64_t));
            w += lo - ib;
            ib = lo;
            r_[w++] = x;
        }
    }

    // Right run is the shorter: move it out, fill from the right.
    void merge_short_right(std::size_t s, std::size_t m, std::size_t e) {
        const std::size_t nb = e - m;
        scratch_.resize_uninitialized(nb);
        std::uint64_t* b = scratch_.data();
        std::memcpy(b, r_ + m, nb * sizeof(std::uint64_t));
        std::size_t w = e, ia = m;
        for (std::size_t ib = nb; ib > 0; --ib) {
            const std::uint64_t x = b[ib - 1];
            // p = first index in [s, ia) from which every text is above x;
            // the probes run ia - 1, ia - 2, ia - 4, ...
            std::size_t lo = s, hi = ia, step = 1;
            while (hi > s) {
                const std::size_t probe = hi - std::min(step, hi - s);
                if (!less(x, r_[probe])) {
                    lo = probe + 1;
                    break;
                }
                hi = probe;
                step *= 2;
            }
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (less(x, r_[mid])) hi = mid; else lo = mid + 1;
            }
            w -= ia - lo;
            std::memmove(r_ + w, r_ + lo, (ia - lo) * sizeof(std::uint64_t));
            ia = lo;
            r_[--w] = x;
        }
    }

    const ResultList& list_;
    std::uint64_t* r_;
    PodBuffer<std::uint64_t>& scratch_;
};

}  // namespace

void merge_runs(ResultList& list, PodBuffer<std::uint64_t>& scratch, std::vector<std::size_t> run_starts) {
    PodBuffer<ResultList::Record>& records = ResultListAccess::records(list);
    const std::size_t n = records.size();
    std::erase_if(run_starts, [&](std::size_t s) { return s >= n; });
    run_starts.erase(std::unique(run_starts.begin(), run_starts.end()), run_starts.end());
    RunMerger merger(list, records.data(), scratch);
    // Pairwise rounds; each round halves the number of runs.
    while (run_starts.size() > 1) {
        std::vector<std::size_t> next;
        for (std::size_t r = 0; r < run_starts.size(); r += 2) {
            next.push_back(run_starts[r]);
            if (r + 1 == run_starts.size()) break;
            merger.merge(run_starts[r], run_starts[r + 1], r + 2 < run_starts.size() ? run_starts[r + 2] : n);
        }
        run_starts = std::move(next);
    }
    scratch.clear();
}

void unique_adjacent(ResultList& list) {
    PodBuffer<ResultList::Record>& records = ResultListAccess::records(list);
    const std::size_t n = records.size();
    if (n < 2) return;
    std::size_t kept = 1;
    std::size_t bytes = list.view(records[0]).size();
    for (std::size_t i = 1; i < n; ++i) {
        const std::string_view t = list.view(records[i]);
        if (text_equal(t, list.view(records[kept - 1]))) continue;
        records[kept++] = records[i];
        bytes += t.size();
    }
    records.resize_uninitialized(kept);
    ResultListAccess::byte_size(list) = bytes;
}

}  // namespace kalvo::detail
