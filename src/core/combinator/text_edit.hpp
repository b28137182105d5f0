// One change of a group text as the keyword editor makes it: `erased` bytes
// at byte offset `at` replaced by `inserted`. Every keystroke, paste, cut
// and deletion is one of these, so what follows a text (its counts, its
// line starts, the glyphs it needs, an undo history) can follow the change
// instead of looking at the whole text again.
#pragma once

#include <cstddef>
#include <string>

namespace kalvo {

struct TextEdit {
    std::size_t at = 0;
    std::size_t erased = 0;
    std::string inserted;
};

// Applies `edit` to `text` (the range must lie inside it).
inline void apply_edit(std::string& text, const TextEdit& edit) { text.replace(edit.at, edit.erased, edit.inserted); }

}  // namespace kalvo
