// Shared by the fuzz harnesses: a check that stops the fuzzer with the
// failing condition, and exact comparisons of the records.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/persistence/settings.hpp"

#define FUZZ_CHECK(condition)                                                                          \
    do {                                                                                               \
        if (!(condition)) {                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);         \
            std::abort();                                                                              \
        }                                                                                              \
    } while (false)

namespace kalvo::fuzz {

// The files' rule on byte order marks, stated apart from the reader: one
// before the value, after any JSON white space, makes the file unusable.
inline bool byte_order_mark_before_value(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\n\r");
    return first != std::string_view::npos && text.substr(first, 3) == "\xEF\xBB\xBF";
}

inline bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// operator== takes 0.0 and -0.0 for equal; a round trip must not.
inline bool same_settings(const AppSettings& a, const AppSettings& b) {
    return a == b && same_bits(a.window_width, b.window_width) && same_bits(a.window_height, b.window_height);
}

}  // namespace kalvo::fuzz
