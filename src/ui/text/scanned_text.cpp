// One pass over the text with a bit per code point seen.
#include "ui/text/scanned_text.hpp"

#include <cstdint>
#include <vector>

#include "core/text_hash.hpp"
#include "ui/text/utf8.hpp"

namespace kalvo::ui::text {

ScannedText scan_text(std::string_view text) {
    ScannedText scanned;
    // One bit per code point up to U+10FFFF, 17408 words or 136 KiB; a valid decode never exceeds
    // that, so the index below stays in range.
    std::vector<std::uint64_t> seen((0x110000 + 63) / 64, 0);
    const std::size_t n = text.size();
    for (std::size_t at = 0; at < n;) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const Decoded d = decode_utf8(text, at);
        at += d.size;
        // A malformed byte comes back as its own value, so a stray 0xE9 would otherwise be
        // recorded as U+00E9.
        if (!d.valid) continue;
        std::uint64_t& word = seen[d.code / 64];
        const std::uint64_t bit = std::uint64_t{1} << (d.code % 64);
        if ((word & bit) != 0) continue;
        word |= bit;
        append_utf8(scanned.characters, d.code);
    }
    scanned.size = text.size();
    // Taken over the whole text, including the ASCII and malformed bytes the loop leaves out.
    scanned.hash = text_hash(text);
    return scanned;
}

}  // namespace kalvo::ui::text
