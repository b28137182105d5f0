// Placeholder until the desktop's colour-scheme preference is read.
#ifndef _WIN32
#include "platform/theme_preference.hpp"

namespace kalvo {

bool system_prefers_light() { return false; }

}  // namespace kalvo
#endif
