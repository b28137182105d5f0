// The match set's counts and the search over all cores.
#include "core/combinator/result_search.hpp"

#include <algorithm>
#include <bit>
#include <thread>

namespace kalvo {

namespace {

// Entries searched between looks at the cancel flag and progress updates:
// a multiple of 64, so each slice marks whole words of the set.
constexpr std::size_t kSlice = std::size_t{1} << 14;
// Distance in entries between the one being searched and the one whose text is requested early.
constexpr std::size_t kAhead = 16;

void prefetch(const char* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace

// Rounds up to whole words, so 65 entries take two. The count stays 0 until finish() runs, and
// next_from() and previous_from() find nothing before then.
void MatchSet::reset(std::size_t entries) {
    entries_ = entries;
    count_ = 0;
    bits_.assign((entries + 63) / 64, 0);
    before_.clear();
}

void MatchSet::finish() {
    before_.assign(bits_.size() / kBlockWords + 1, 0);
    std::size_t total = 0;
    for (std::size_t w = 0; w < bits_.size(); ++w) {
        // Stored before this word's own marks are added, so a block's count covers only the blocks
        // ahead of it.
        if (w % kBlockWords == 0) before_[w / kBlockWords] = total;
        total += static_cast<std::size_t>(std::popcount(bits_[w]));
    }
    count_ = total;
}

// Adds the block's stored count, the whole words from the block's start, then the bits below i.
// For i = 4200 that is before_[1], word 64 and the low 40 bits of word 65; entry i itself is not
// counted.
std::size_t MatchSet::rank(std::size_t i) const {
    i = std::min(i, entries_);
    const std::size_t word = i >> 6;
    std::size_t n = before_.empty() ? 0 : before_[word / kBlockWords];
    for (std::size_t w = word / kBlockWords * kBlockWords; w < word; ++w) n += std::popcount(bits_[w]);
    if ((i & 63) != 0) n += std::popcount(bits_[word] & ((std::uint64_t{1} << (i & 63)) - 1));
    return n;
}

std::optional<std::size_t> MatchSet::first_at_or_after(std::size_t i) const {
    if (i >= entries_) return std::nullopt;
    std::size_t word = i >> 6;
    // Drops the marks below i in its own word: i = 70 clears the bits of entries 64 to 69.
    std::uint64_t bits = bits_[word] & (~std::uint64_t{0} << (i & 63));
    while (bits == 0) {
        if (++word == bits_.size()) return std::nullopt;
        bits = bits_[word];
    }
    return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
}

std::optional<std::size_t> MatchSet::last_at_or_before(std::size_t i) const {
    if (entries_ == 0) return std::nullopt;
    i = std::min(i, entries_ - 1);
    std::size_t word = i >> 6;
    const unsigned keep = static_cast<unsigned>(i & 63) + 1;
    // Keeps bits 0 up to and including i's. Keeping all 64 needs its own case, because shifting a
    // 64-bit value by 64 is undefined.
    std::uint64_t bits = bits_[word] & (keep == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << keep) - 1);
    while (bits == 0) {
        if (word == 0) return std::nullopt;
        bits = bits_[--word];
    }
    return word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
}

std::optional<std::size_t> MatchSet::next_from(std::size_t i) const {
    if (count_ == 0) return std::nullopt;
    if (auto found = first_at_or_after(i)) return found;
    return first_at_or_after(0);
}

std::optional<std::size_t> MatchSet::previous_from(std::size_t i) const {
    if (count_ == 0) return std::nullopt;
    if (auto found = last_at_or_before(i)) return found;
    // A nonzero count means there is at least one entry, so the subtraction cannot wrap.
    return last_at_or_before(entries_ - 1);
}

bool search_results(const ResultList& results, std::string_view needle, MatchSet& matches,
                    std::atomic<std::uint64_t>* progress, const std::atomic<bool>* cancel) {
    const std::size_t n = results.size();
    matches.reset(n);
    if (progress != nullptr) progress->store(0, std::memory_order_relaxed);
    // find() reports an empty needle at position 0 of any text, which would mark the whole list.
    if (needle.empty() || n == 0) {
        matches.finish();
        return true;
    }
    std::atomic<std::size_t> next_slice{0};
    std::atomic<bool> stopped{false};
    auto work = [&] {
        for (;;) {
            // The atomic add gives each slice to one thread. Relaxed order is enough, since the
            // joins below make the marks visible.
            const std::size_t begin = next_slice.fetch_add(kSlice, std::memory_order_relaxed);
            if (begin >= n) return;
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                stopped.store(true, std::memory_order_relaxed);
                return;
            }
            const std::size_t end = std::min(n, begin + kSlice);
            for (std::size_t i = begin; i < end; ++i) {
                // A sorted list's entries lie scattered over the arena: ask
                // for the text a few entries ahead while this one is read.
                if (i + kAhead < n) prefetch(results[i + kAhead].data());
                if (results[i].find(needle) != std::string_view::npos) matches.mark(i);
            }
            if (progress != nullptr) progress->fetch_add(end - begin, std::memory_order_relaxed);
        }
    };
    // hardware_concurrency() may return 0, hence the lower bound of 1. With 40,000 entries the
    // slice limit is 40000 / 16384 + 1 = 3 threads, the caller included.
    const std::size_t threads =
        std::min<std::size_t>(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8), n / kSlice + 1);
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    // Marks made before the stop stay in the set uncounted.
    if (stopped.load()) return false;
    matches.finish();
    return true;
}

}  // namespace kalvo
