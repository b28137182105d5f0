// The fuzz harnesses' structured long-pattern mode: a pattern of thousands
// of indices is built from a few bytes as runs (an index and how often it
// repeats), up to a budget of indices, so inputs of a few dozen bytes reach
// the code whose cost grows with a pattern's length.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "core/combinator/workspace.hpp"

namespace kalvo::fuzz {

// Indices in [0, index_limit] (so one past the groups too), at most
// `budget` of them.
inline Pattern long_pattern(FuzzedDataProvider& in, std::size_t index_limit, std::size_t budget) {
    Pattern pattern;
    while (pattern.size() < budget && in.remaining_bytes() > 0) {
        const std::size_t index = in.ConsumeIntegralInRange<std::size_t>(0, index_limit);
        const std::size_t run = in.ConsumeIntegralInRange<std::size_t>(1, std::uint16_t{0xFFFF});
        for (std::size_t k = std::min(run, budget - pattern.size()); k > 0; --k) pattern.push_back(index);
    }
    return pattern;
}

}  // namespace kalvo::fuzz
