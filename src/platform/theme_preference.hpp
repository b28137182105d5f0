// The desktop's light/dark application preference.
#pragma once

namespace kalvo {

// True when the desktop asks applications for a light look. Never fails:
// anything unreadable counts as a preference for dark.
bool system_prefers_light();

}  // namespace kalvo
