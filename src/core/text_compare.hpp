// Byte-wise comparison of short texts, inline. Sorting and de-duplicating
// millions of results compares neighbours that share most of their bytes;
// a call into the C library's memcmp for each is slow where that memcmp
// goes a byte at a time (Windows' msvcrt under Wine), and eight bytes at a
// time here are no slower than glibc's on texts of a few dozen bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kalvo {

namespace detail {
inline std::uint64_t load_word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
}  // namespace detail

// a < b in memcmp order (for UTF-8, code point order); a prefix sorts first.
inline bool text_less(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    if (n >= 8) {
        // The last window overlaps bytes already found equal, which
        // cannot change where the first difference lies.
        for (std::size_t i = 0;; i += 8) {
            if (i + 8 > n) i = n - 8;
            const std::uint64_t x = detail::load_word(a.data() + i), y = detail::load_word(b.data() + i);
            if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
            if (i + 8 == n) break;
        }
    } else {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
    return a.size() < b.size();
}

inline bool text_equal(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8)
        if (detail::load_word(a.data() + i) != detail::load_word(b.data() + i)) return false;
    return detail::load_word(a.data() + n - 8) == detail::load_word(b.data() + n - 8);
}

}  // namespace kalvo
