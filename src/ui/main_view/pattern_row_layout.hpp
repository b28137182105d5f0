// Where the items of one pattern row go: computed from measured sizes
// before anything is drawn, so that the row's frame can be painted first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvo::ui {

// A slot's x is not kept: a row of a million slots would keep 8 MB of them
// while a frame draws a few lines. The slots of a line are placed from its
// start again, by the same sums that broke the row into lines.
struct RowLayout {
    struct Place {
        float x = 0.0f;  // left edge of the item
        int line = 0;
    };
    // The first slot of each line that holds slots; line k holds the slots
    // up to the next line's first (the last line: up to the row's end).
    std::vector<std::uint32_t> line_starts;
    Place add_slot;  // on the last line of slots, or alone on the line after it
    int lines = 1;

    std::size_t line_end(std::size_t line, std::size_t slots) const {
        return line + 1 < line_starts.size() ? line_starts[line + 1] : slots;
    }
};

}  // namespace kalvo::ui
