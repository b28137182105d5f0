// The per-frame update: theme re-application, shortcuts, toast countdown,
// the central area with the main view, the resize grip and the toast.
// The caller has begun an ImGui frame and renders it afterwards.
#pragma once

#include <array>

#include <imgui.h>

#include "app/combinator_app.hpp"

namespace kalvo {

// Runs one frame. True when the frame wants another one at once even without
// input (a toast is counting down, a run is working).
bool update_frame(CombinatorApp& app);

// Milliseconds until the next frame a frame that wants more asks for
// when no work is running: a toast stays as drawn until it is due to go, so
// it gets one frame then; otherwise progress alone is redrawn ten times a
// second at most (ProgressPacer decides when). Input still wakes the window
// at once.
int next_frame_delay_ms(const CombinatorApp& app);

// Whether a worker is still working (a run, a copy or file, a search, a
// table being read): the window draws its progress at a calm rate.
bool background_work_running(const CombinatorApp& app);
// Workers whose outcome waits to be taken: the window wakes when this
// grows, so a finished run shows at once, not at the next progress frame.
int finished_background_jobs(const CombinatorApp& app);

// The colour the window is cleared to before a frame is drawn: the app's
// background, which the central area does not paint again.
ImVec4 window_clear_colour(const CombinatorApp& app);

// Placement, in points, for a display whose right and bottom edges are at
// `display` (each rounded to a multiple of 1/32 point first).
ImVec2 toast_origin(ImVec2 display);                      // top-left of the toast
std::array<ImVec2, 6> resize_grip_dots(ImVec2 display);  // dot centres

}  // namespace kalvo
