// Strict UTF-8 decoding for the text paths between user strings and the
// 16-bit toolkit: well-formed sequences only (no overlong forms, no
// surrogates, nothing above U+10FFFF); anything else is reported one byte
// at a time so callers can carry the bytes through unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvo::ui::text {

struct Decoded {
    char32_t code = 0;     // the scalar value; the byte itself when !valid
    std::size_t size = 1;  // bytes consumed
    bool valid = false;
};

inline Decoded decode_utf8(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(at);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t need = 0;
    char32_t code = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) { need = 1; code = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2; code = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3; code = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {b0, 1, false};
    }
    if (at + need >= s.size()) return {b0, 1, false};
    for (std::size_t k = 1; k <= need; ++k) {
        unsigned char b = byte(at + k);
        unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) return {b0, 1, false};
        code = (code << 6) | (b & 0x3F);
    }
    return {code, need + 1, true};
}

inline void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace kalvo::ui::text
