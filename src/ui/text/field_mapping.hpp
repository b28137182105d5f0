// Reversible mapping between a user string and what a 16-bit ImGui text
// field can hold. The field decodes its buffer into 16-bit characters, so
// characters above U+FFFF would come back as U+FFFD, malformed UTF-8 as
// U+FFFD and a NUL byte would end the text; a tab would be dropped from
// pasted text (fields take Tab as the key that moves the focus, so ImGui
// filters tabs out of everything inserted); a private-use character where
// the atlas keeps glyphs (ui/text/glyph_codes.hpp) would be drawn as one of
// them. Each such unit is replaced by a
// private-use character (U+E000-U+F8FF) that the text does not contain, and
// replaced back after the field has edited the buffer; every other byte
// passes through untouched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::ui::text {

// A unit the field cannot hold: a scalar above U+FFFF or at a glyph code,
// a tab, or a raw byte (kRawByte + value) of a malformed sequence or NUL.
inline constexpr char32_t kRawByte = 0x110000;
inline constexpr char32_t kTab = U'\t';

struct FieldMapping {
    struct Entry {
        char32_t unit;
        char16_t stand_in;  // private-use character standing for `unit` in the field
    };
    std::vector<Entry> entries;  // in order of first appearance
    bool complete = true;        // false: the private-use area ran out; the field must not edit

    bool empty() const { return entries.empty(); }
};

// Adds the units of `text` that `mapping` lacks, each with a private-use
// stand-in that neither `text` nor `mapping` uses yet. Entries are never
// changed or removed, so a mapping kept while a field is active stays valid
// for everything the field still holds (its undo history included).
void extend_mapping(FieldMapping& mapping, std::string_view text);

// `text` with every mapped unit replaced by its stand-in.
std::string to_field(std::string_view text, const FieldMapping& mapping);

// The field's buffer with every stand-in replaced by its unit.
std::string from_field(std::string_view field, const FieldMapping& mapping);

}  // namespace kalvo::ui::text
