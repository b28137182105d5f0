// Reversible mapping of units a 16-bit text field cannot hold.
#include "ui/text/field_mapping.hpp"

#include <algorithm>
#include <bitset>
#include <unordered_map>
#include <unordered_set>

#include "ui/text/glyph_codes.hpp"
#include "ui/text/utf8.hpp"

namespace kalvo::ui::text {
namespace {

constexpr char32_t kPrivateFirst = 0xE000;
constexpr char32_t kPrivateLast = 0xF8FF;
constexpr std::size_t kPrivateCount = kPrivateLast - kPrivateFirst + 1;

bool is_private(char32_t c) { return c >= kPrivateFirst && c <= kPrivateLast; }

// The unit at `at` when the field cannot hold it, else 0 (NUL is a unit
// itself, so 0 never names one).
char32_t unit_at(const Decoded& d) {
    // Raw bytes are numbered from 0x110000, just past the last Unicode scalar, so they cannot
    // collide with a character: NUL becomes 0x110000 and a stray 0xFF becomes 0x1100FF.
    if (!d.valid || d.code == 0) return kRawByte + d.code;
    if (d.code == kTab) return kTab;
    return d.code > 0xFFFF || is_glyph_code(d.code) ? d.code : 0;
}

bool needs_mapping(std::string_view text) {
    // Pure ASCII without NUL or tab is the common case and needs nothing.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c == '\0' || c == '\t' || (c & 0x80) != 0; });
}

}  // namespace

void extend_mapping(FieldMapping& mapping, std::string_view text) {
    if (!needs_mapping(text)) return;
    std::bitset<kPrivateCount> taken;
    for (char32_t c = kGlyphCodeBottom; c <= kGlyphCodeTop; ++c) taken.set(c - kPrivateFirst);
    std::unordered_set<char32_t> known;
    std::vector<char32_t> wanted;
    for (const FieldMapping::Entry& e : mapping.entries) {
        taken.set(e.stand_in - kPrivateFirst);
        known.insert(e.unit);
    }
    for (std::size_t at = 0; at < text.size();) {
        Decoded d = decode_utf8(text, at);
        at += d.size;
        if (d.valid && is_private(d.code)) taken.set(d.code - kPrivateFirst);
        char32_t unit = unit_at(d);
        if (unit == 0) continue;
        // A repeated unit is queued once, and one that already has an entry not at all.
        if (known.insert(unit).second) wanted.push_back(unit);
    }
    std::size_t next = 0;
    for (char32_t unit : wanted) {
        while (next < kPrivateCount && taken.test(next)) ++next;
        if (next == kPrivateCount) {
            // Entries added before the space ran out stay in place, and nothing here sets the flag
            // back to true.
            mapping.complete = false;
            return;
        }
        taken.set(next);
        mapping.entries.push_back({unit, static_cast<char16_t>(kPrivateFirst + next)});
    }
}

std::string to_field(std::string_view text, const FieldMapping& mapping) {
    if (mapping.empty()) return std::string(text);
    std::unordered_map<char32_t, char16_t> stand_in;
    for (const FieldMapping::Entry& e : mapping.entries) stand_in.emplace(e.unit, e.stand_in);
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        Decoded d = decode_utf8(text, at);
        char32_t unit = unit_at(d);
        auto entry = unit == 0 ? stand_in.end() : stand_in.find(unit);
        if (entry != stand_in.end())
            append_utf8(out, entry->second);
        else
            out.append(text.substr(at, d.size));
        at += d.size;
    }
    return out;
}

std::string from_field(std::string_view field, const FieldMapping& mapping) {
    if (mapping.empty()) return std::string(field);
    std::unordered_map<char32_t, char32_t> unit_of;
    for (const FieldMapping::Entry& e : mapping.entries) unit_of.emplace(e.stand_in, e.unit);
    std::string out;
    out.reserve(field.size());
    for (std::size_t at = 0; at < field.size();) {
        Decoded d = decode_utf8(field, at);
        // A private-use character without an entry is the user's own and is copied through
        // unchanged.
        auto entry = d.valid && is_private(d.code) ? unit_of.find(d.code) : unit_of.end();
        // Raw bytes have to be told apart before encoding: 0x1100FF goes back as the single byte
        // 0xFF, where UTF-8 encoding would write four bytes.
        if (entry == unit_of.end())
            out.append(field.substr(at, d.size));
        else if (entry->second >= kRawByte)
            out += static_cast<char>(entry->second - kRawByte);
        else
            append_utf8(out, entry->second);
        at += d.size;
    }
    return out;
}

}  // namespace kalvo::ui::text
