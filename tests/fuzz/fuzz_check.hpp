// Shared by the fuzz harnesses: a check that stops the fuzzer with the
// failing condition, and exact comparisons of the records.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/persistence/settings.hpp"

#define FUZZ_CHECK(condition)                                                                          \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);         \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)

namespace kalvo::fuzz {

inline bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// operator== takes 0.0 and -0.0 for equal; a round trip must not.
inline bool same_settings(const AppSettings& a, const AppSettings& b) {
    return a == b && same_bits(a.window_width, b.window_width) && same_bits(a.window_height, b.window_height);
}

}  // namespace kalvo::fuzz
