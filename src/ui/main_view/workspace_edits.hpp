// What a view that changes the workspace is given: the workspace to read
// and the edit layer every change goes through.
#pragma once

#include "core/combinator/workspace.hpp"
#include "core/editing/workspace_editor.hpp"

namespace kalvo::ui {

// `now` is the frame's time (typing bursts end after a pause).
struct WorkspaceEdits {
    Workspace& workspace;
    WorkspaceEditor& editor;
    WorkspaceEditor::Clock::time_point now;
};

}  // namespace kalvo::ui
