// Duplicate removal and byte-wise sorting on a result list's records: the
// texts stay where they are in the arena, only the 8-byte records move.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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
    // True when `text` was not seen before; then `index` is remembered for it.
    // `list` resolves remembered indices to their texts for comparison.
    bool insert(std::string_view text, std::uint64_t index, const ResultList& list,
                const PodBuffer<ResultList::Record>& records);

private:
    std::uint64_t* slots_;
    std::uint64_t count_;
};

// Bytes of scratch a sort of `entries` records needs.
std::uint64_t sort_scratch_bytes(std::uint64_t entries);

// Sorts the list's records by byte-wise comparison of their texts; with
// `unique`, equal texts are kept once. Uses up to two threads on large lists.
void sort_records(ResultList& list, PodBuffer<SortItem>& scratch, bool unique);

}  // namespace kalvo::detail
