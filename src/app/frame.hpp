// The per-frame update: theme re-application, shortcuts, toast countdown,
// the central area with the main view, the resize grip and the toast.
// The caller has begun an ImGui frame and renders it afterwards.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo {

void update_frame(CombinatorApp& app);

}  // namespace kalvo
