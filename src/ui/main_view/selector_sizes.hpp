// The pattern card's state kept between frames.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/combinator/pattern_list.hpp"
#include "core/editing/name_list.hpp"
#include "ui/main_view/pattern_row_layout.hpp"

namespace kalvo::ui {

// The measured sizes of the group selectors' texts, kept from frame to
// frame: a pattern of a million positions measured a million texts in
// every frame (about 14 ms). Most selectors need no measure at all: a short
// plain name (or "그룹 N") surely fits the selector's least width, which
// `plain` tells from bounds of the characters' advances. Only other names
// are measured, once, and their entry is measured again when the name
// changes (told by a hash of it); all are when the fonts change.
struct SelectorSizes {
    struct Entry {
        std::uint64_t name_hash = 0;
        float width = -1.0f, height = -1.0f;  // negative until measured
    };
    // Per group, and one for unknown indices; left empty while every name
    // is sized by `plain`, so a million plain names keep nothing.
    std::vector<Entry> entries;
    std::uint64_t font_state = 0;  // of the fonts `plain` and the entries were measured with

    // What sizes a selector without measuring its text, for `font_state`.
    struct PlainNames {
        static constexpr std::uint32_t kNotPlain = 1u << 20;  // more than any room
        bool measured = false;
        // Upper bounds of the advances of the printable ASCII characters,
        // in 1/256 points, by byte; kNotPlain for every other byte.
        std::array<std::uint32_t, 256> advance{};
        std::uint32_t least_advance = 1;  // of the printable ones
        // The selector text's width without the name's characters: of a
        // named group, and of an unnamed one ("그룹 " and no number).
        float named_rest = 0.0f, unnamed_rest = 0.0f;
        float text_height = 0.0f;  // of one line
    } plain;

    // What the measures below were made for: the editor's shape version
    // (0: nothing kept), the fonts, and the lists of groups and patterns
    // (the patterns' storage too). A frame of a million patterns then
    // passes over the rows in view only.
    struct CardKey {
        std::uint64_t shape_version = 0, font_state = 0;
        std::size_t groups = 0, patterns = 0;
        const void* list = nullptr;
        friend bool operator==(const CardKey&, const CardKey&) = default;
    };

    // Which rows surely take one line when out of view.
    struct OneLineRows {
        CardKey key;
        std::array<float, 12> geometry{};      // of the row check it was made with
        std::vector<std::uint64_t> bits;       // one per pattern
        bool has(std::size_t pattern) const { return (bits[pattern / 64] >> (pattern % 64)) & 1u; }
        // The end of the run of one-line rows that starts at `pattern`.
        std::size_t run_end(std::size_t pattern) const {
            std::size_t word = pattern / 64;
            std::uint64_t zeros = ~bits[word] & (~std::uint64_t{0} << (pattern % 64));
            while (zeros == 0) {
                if (++word == bits.size()) return key.patterns;
                zeros = ~bits[word];
            }
            return std::min(key.patterns, word * 64 + static_cast<std::size_t>(std::countr_zero(zeros)));
        }
    } one_line_rows;
    // A row of many positions (a pattern of every group): its count and
    // its layout with the height of its tallest selector, made again when
    // the shape, the fonts, a group text (the count) or the row's width
    // changed. Kept for the few long rows drawn lately.
    static constexpr std::size_t kLongRowSlots = 64;
    struct LongRow {
        std::size_t pattern = SIZE_MAX;
        CardKey key;
        std::size_t slots = 0;            // the pattern's length it was made for
        std::uint64_t texts_version = 0;  // of the count
        bool counted = false, laid_out = false;
        std::uint64_t count = 0;
        float selector_height = 0.0f;
        // One bit per slot: its selector has the least width and a text of
        // one line, as nearly all have; a new layout then reads only the
        // other slots' names. Made for frame padding `least_width_pad`.
        std::vector<std::uint64_t> least_width;
        float least_width_pad = -1.0f;
        // Slots' left and right edge, item spacing, selector frame padding.
        std::array<float, 5> layout_key{};
        RowLayout layout;
        // The editor's names and the patterns it was made with: when only
        // names changed, the slots of the renamed groups alone are looked
        // at again (a rename among a million groups laid the row out anew).
        NameList names;
        PatternList patterns;
    };
    std::array<LongRow, 4> long_rows;
    std::size_t next_long_row = 0;  // the one to give up next
    LongRow& long_row_for(std::size_t pattern) {
        for (LongRow& row : long_rows)
            if (row.pattern == pattern) return row;
        LongRow& row = long_rows[next_long_row];
        next_long_row = (next_long_row + 1) % long_rows.size();
        row = {};
        return row;
    }

    // The widest label of the drop-down lists and what it was measured for:
    // an open list of a million groups measured every label in every frame.
    struct ListWidth {
        CardKey key;
        const void* font = nullptr;
        float font_size = 0.0f;
        float widest = -1.0f;  // negative until measured
    } list_width;

    // The card's total of expected results.
    // Made of the patterns, the groups' count and their texts alone: a
    // rename does not count again.
    struct Total {
        PatternList patterns;
        std::size_t groups = 0;
        std::uint64_t texts_version = 0;  // 0: nothing counted (the editor's starts at 1)
        std::uint64_t value = 0;
    } total;
};

}  // namespace kalvo::ui
