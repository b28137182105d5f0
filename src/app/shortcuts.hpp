// The keyboard shortcuts, read once per frame before anything is drawn.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo {

// Carries out the shortcuts pressed in this frame's input.
void run_shortcuts(CombinatorApp& app);

}  // namespace kalvo
