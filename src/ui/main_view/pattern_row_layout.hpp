// Where the items of one pattern row go: computed from measured sizes
// before anything is drawn, so that the row's frame can be painted first.
#pragma once

#include <vector>

namespace kalvo::ui {

struct RowLayout {
    struct Slot {
        float x = 0.0f;  // left edge of the slot's first item ("+" or the selector)
        int line = 0;
    };
    std::vector<Slot> slots;  // lines never decrease along the row
    Slot add_slot;
    int lines = 1;
};

}  // namespace kalvo::ui
