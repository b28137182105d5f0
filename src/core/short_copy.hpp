// Copying the few bytes of one keyword or one result line. The engine and
// the result writer copy millions of pieces of 1 to 30 bytes; a call into
// the C library's memcpy for each costs more than the copy itself where that
// memcpy is slow on short lengths (Windows' msvcrt under Wine copies them a
// byte, word or dword at a time: a third of a 12 M-result run's time went
// there). Overlapping fixed-size moves do it in two loads and two stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kalvo {

// Copies n bytes from src to dst (not overlapping), inline up to 32 bytes.
inline void copy_short(char* dst, const char* src, std::size_t n) {
    if (n > 32) {
        std::memcpy(dst, src, n);
        return;
    }
    // Fixed-size memcpy calls compile to single moves.
    if (n >= 16) {
        std::uint64_t a, b, c, d;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + 8, 8);
        std::memcpy(&c, src + n - 16, 8);
        std::memcpy(&d, src + n - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + 8, &b, 8);
        std::memcpy(dst + n - 16, &c, 8);
        std::memcpy(dst + n - 8, &d, 8);
    } else if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + n - 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + n - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, src, 4);
        std::memcpy(&b, src + n - 4, 4);
        std::memcpy(dst, &a, 4);
        std::memcpy(dst + n - 4, &b, 4);
    } else if (n > 0) {
        const char first = src[0], middle = src[n / 2], last = src[n - 1];
        dst[0] = first;
        dst[n / 2] = middle;
        dst[n - 1] = last;
    }
}

}  // namespace kalvo
