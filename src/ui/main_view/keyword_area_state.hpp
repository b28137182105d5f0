// What a keyword area keeps between frames: the text cursor, the selection,
// the scroll position and the area's own undo history. Offsets are byte
// offsets into the group text; the scroll position is a whole line number
// (a list of half a million lines is taller than a float counts exactly).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvo::ui {

// One edit as the area's undo history keeps it: `erased` (the bytes
// removed at `at`) replaced by `inserted`.
struct AreaUndoStep {
    std::size_t at = 0;
    std::string erased;
    std::string inserted;
    bool typing = false;  // typed characters: the next typed ones join this step
};

struct KeywordAreaState {
    std::size_t caret = 0;        // where the cursor is
    std::size_t anchor = 0;       // the other end of the selection (== caret: none)
    std::uint64_t first_line = 0; // top visible line
    float scroll_x = 0.0f;        // points scrolled sideways to follow the cursor on a long line
    float goal_x = -1.0f;         // where Up and Down aim on the next line (< 0: from the cursor)
    bool dragging = false;        // the mouse selects while held
    bool follow = false;          // bring the cursor into view in the next frame
    bool leaving = false;         // Escape was pressed: let go of the keyboard in the next frame
    std::uint64_t generation = 0; // the text's count generation the offsets belong to
    std::vector<AreaUndoStep> undo, redo;
    std::size_t undo_bytes = 0;   // text held by `undo`
};

// The states of all keyword areas, by group position.
struct KeywordAreas {
    std::vector<KeywordAreaState> states;
    KeywordAreaState& of(std::size_t group) {
        if (group >= states.size()) states.resize(group + 1);
        return states[group];
    }
    // The workspace was replaced: every area starts afresh from its text.
    void reload() { states.clear(); }
};

}  // namespace kalvo::ui
