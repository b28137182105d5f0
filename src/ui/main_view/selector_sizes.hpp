// The pattern card's state kept between frames.
#pragma once

#include <cstdint>
#include <vector>

namespace kalvo::ui {

// The measured sizes of the group selectors' texts, kept from frame to
// frame: a pattern of a million positions measured a million texts in
// every frame (about 14 ms). A group's entry is measured again when its
// name changes (told by a hash of it), and all are when the fonts change.
struct SelectorSizes {
    struct Entry {
        std::uint64_t name_hash = 0;
        float width = -1.0f, height = -1.0f;  // negative until measured
    };
    std::vector<Entry> entries;    // per group, and one for unknown indices
    std::uint64_t font_state = 0;  // of the fonts the entries were measured with
};

}  // namespace kalvo::ui
