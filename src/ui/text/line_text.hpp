// Character and word steps in UTF-8 text for the keyword editor. Offsets
// are byte offsets; a step never lands inside a well-formed sequence, and
// a malformed byte counts as one character of its own (the editor keeps
// such bytes as they are and shows each as U+FFFD).
#pragma once

#include <cstddef>
#include <string_view>

#include "ui/text/utf8.hpp"

namespace kalvo::ui::text {

// The start of the character after the one at `at` (at < text.size()).
inline std::size_t next_char(std::string_view text, std::size_t at) {
    return at >= text.size() ? text.size() : at + decode_utf8(text, at).size;
}

// The start of the character before `at` (at > 0).
inline std::size_t previous_char(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    // A sequence is at most four bytes: try the longest that ends at `at`.
    for (std::size_t back = 4; back >= 2; --back) {
        if (at < back) continue;
        const Decoded d = decode_utf8(text, at - back);
        if (d.valid && d.size == back) return at - back;
    }
    return at - 1;
}

// `at` moved back to the start of the character holding it.
inline std::size_t char_start(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    std::size_t p = at;
    for (int k = 0; k < 3 && p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80; ++k) --p;
    const Decoded d = decode_utf8(text, p);
    return d.valid && p + d.size > at ? p : at;
}

inline bool is_word_byte(unsigned char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; }

// Ctrl+Right: past the rest of this word and the blanks after it.
inline std::size_t next_word(std::string_view text, std::size_t at) {
    std::size_t p = at;
    if (p < text.size() && text[p] == '\n') return p + 1;
    while (p < text.size() && is_word_byte(static_cast<unsigned char>(text[p]))) ++p;
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    return p;
}

// Ctrl+Left: back over blanks, then to the start of the word.
inline std::size_t previous_word(std::string_view text, std::size_t at) {
    std::size_t p = at;
    if (p > 0 && text[p - 1] == '\n') return p - 1;
    while (p > 0 && (text[p - 1] == ' ' || text[p - 1] == '\t')) --p;
    while (p > 0 && is_word_byte(static_cast<unsigned char>(text[p - 1]))) --p;
    return p;
}

}  // namespace kalvo::ui::text
