// Failures of the desktop that reach the window as toasts.
#pragma once

#include "app/combinator_app.hpp"
#include "app/desktop_guard.hpp"

namespace kalvo {

// Called after each frame: a clipboard request the window system refused
// (the copy had already reported success) becomes the copy-failure toast.
// Returns whether a toast was posted (a frame should follow to show it).
bool report_desktop_failures(DesktopGuard& guard, CombinatorApp& app);

}  // namespace kalvo
