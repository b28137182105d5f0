// The shell's side of the edit layer: the commands that change the whole
// workspace or walk its history (with their toasts), and the text field
// that must let go of its buffer after them.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo {

// "새 작업": the settings' default workspace, as one undoable step; the
// results and a run of the old workspace go. Nothing while the shown
// results are being copied or written.
void new_work(CombinatorApp& app);

// Undo / redo of the last change, with the toast naming it.
void undo_edit(CombinatorApp& app);
void redo_edit(CombinatorApp& app);

// After the workspace was replaced or changed from outside the field being
// edited: the active text field lets go of its buffer and of its own undo
// records, so the next frame draws the workspace as it is.
void release_text_field_if_asked(CombinatorApp& app);

}  // namespace kalvo
