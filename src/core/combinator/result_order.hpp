// Duplicate removal and byte-wise sorting on a result list's records: the
// texts stay where they are in the arena, only the 8-byte records move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/combinator/result_list.hpp"

namespace kalvo::detail {

// Open-addressing set of record indices keyed by the XXH3 hash of their text,
// sized once for the largest number of entries a run can produce.
class DedupTable {
public:
    // Slots for at most `max_entries` insertions at a load of at most 2/3.
    static std::uint64_t slot_count(std::uint64_t max_entries);
    // Bytes the table takes for that many entries (saturating).
    static std::uint64_t bytes_for(std::uint64_t max_entries);

    DedupTable(PodBuffer<std::uint64_t>& storage, std::uint64_t max_entries);
    // Removes every entry whose text occurred earlier in the list, keeping
    // the order of the rest.
    void remove_repeats(ResultList& list);

private:
    std::uint64_t* slots_;
    std::uint64_t count_;
};

// Bytes of scratch a sort of `entries` records needs at most.
std::uint64_t sort_scratch_bytes(std::uint64_t entries);

// Sorts records [first, last) by byte-wise comparison of their texts. Equal
// texts are byte-identical, so no order among them is observable and the
// sort need not be stable. Uses two threads on large ranges.
void sort_range(ResultList& list, PodBuffer<SortItem>& scratch, std::size_t first, std::size_t last);

// Merges the consecutive sorted runs of records that start at `run_starts`
// (ascending, first is 0; the last run ends at the list's end) into one.
void merge_runs(ResultList& list, PodBuffer<std::uint64_t>& scratch, std::vector<std::size_t> run_starts);

// Keeps one of each group of equal neighbouring texts.
void unique_adjacent(ResultList& list);

}  // namespace kalvo::detail
