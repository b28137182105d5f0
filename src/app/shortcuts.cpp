// The keyboard shortcuts. None is bound yet; the frame update already calls
// this step at its place, after the theme and before the countdown.
#include "app/shortcuts.hpp"

namespace kalvo {

void run_shortcuts(CombinatorApp& app) { (void)app; }

}  // namespace kalvo
