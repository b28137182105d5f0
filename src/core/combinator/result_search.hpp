// Finding a text in a result list: which entries hold it, as one bit per
// entry with running counts, so that "match 3 of 1,204" and the next or
// previous match are answered at once whatever the list's size. The search
// itself splits the list over the machine's cores.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/combinator/result_list.hpp"

namespace kalvo {

class MatchSet {
public:
    // Empty, for a list of `entries` entries.
    void reset(std::size_t entries);
    // Marks entry i. Threads may mark at once as long as each keeps to its
    // own run of 64 entries.
    void mark(std::size_t i) { bits_[i >> 6] |= std::uint64_t{1} << (i & 63); }
    // Counts the marks; call once after the last mark.
    void finish();

    std::size_t entries() const { return entries_; }
    std::size_t count() const { return count_; }
    bool contains(std::size_t i) const { return i < entries_ && (bits_[i >> 6] >> (i & 63) & 1) != 0; }
    // Matches before entry i.
    std::size_t rank(std::size_t i) const;
    // The first match at or after i, else the first of all (wrapping
    // around); nothing when there is none.
    std::optional<std::size_t> next_from(std::size_t i) const;
    // The last match at or before i, else the last of all.
    std::optional<std::size_t> previous_from(std::size_t i) const;

private:
    static constexpr std::size_t kBlockWords = 64;  // a running count per 4,096 entries
    std::optional<std::size_t> first_at_or_after(std::size_t i) const;
    std::optional<std::size_t> last_at_or_before(std::size_t i) const;
    std::vector<std::uint64_t> bits_;
    std::vector<std::size_t> before_;  // matches before each block
    std::size_t entries_ = 0;
    std::size_t count_ = 0;
};

// Marks every entry of `results` that holds `needle` byte for byte (an
// empty needle matches nothing) into `matches`. `progress` (may be null)
// follows the entries searched; a raised `cancel` (may be null) stops the
// search early, giving false.
bool search_results(const ResultList& results, std::string_view needle, MatchSet& matches,
                    std::atomic<std::uint64_t>* progress = nullptr, const std::atomic<bool>* cancel = nullptr);

}  // namespace kalvo
