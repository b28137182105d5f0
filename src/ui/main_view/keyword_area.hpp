// The keyword area: a multi-line text editor for one group's text, drawn
// with the toolkit's primitives. ImGui 1.86's own multi-line field converts,
// measures and redraws its whole buffer on every edit; a pasted list of half
// a million lines made each keystroke cost well over a frame. Here the text
// stays the group's own UTF-8 string, its line starts are kept by
// GroupTextCounts and followed edit by edit, and a frame touches only the
// visible lines and the lines an edit changes.
//
// It behaves like the toolkit's field it replaces: click, drag, double-click
// (word) and Shift+click select; arrows, Home/End, PageUp/PageDown with Ctrl
// and Shift; Backspace/Delete (Ctrl: a word); Enter a new line, Ctrl+Enter
// leaves the field; Tab moves to the next field; Ctrl+A/C/X/V (and the
// Insert forms) work on any size, tabs and every byte kept as they are;
// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; Escape leaves the field and
// keeps the text. Characters the 16-bit toolkit cannot hold (above U+FFFF,
// malformed bytes) stay in the text byte for byte and are drawn through the
// font library's glyphs (or as U+FFFD). Input-method composition is drawn by
// ImeComposition at the cursor this area reports, and committed text above
// U+FFFF reaches it through ImeComposition::take_typed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <imgui.h>

#include "core/combinator/group_text_counts.hpp"
#include "core/combinator/text_edit.hpp"
#include "ui/main_view/keyword_area_state.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo::ui {

// What the caller hands over: the group's text and its kept counts, which
// must have been brought up to date with counts.of(group, text) in this
// frame before the call.
struct KeywordAreaModel {
    std::size_t group = 0;
    std::string& text;
    GroupTextCounts& counts;
    KeywordAreaState& state;
};

// Draws the area at the cursor, `size` in points including its frame
// padding; `hint` (may hold line feeds) shows while the text is empty.
// Returns the edits made in this frame, in order, each already applied to
// the text and to the counts.
std::vector<TextEdit> draw_keyword_area(const char* id, KeywordAreaModel model, const ThemePalette& theme,
                                        ImVec2 size, const char* hint);

// Points one text row of an area takes in the current font.
float keyword_area_row_height();

}  // namespace kalvo::ui
