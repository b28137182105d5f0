// Windows: nothing to install. Session end (WM_QUERYENDSESSION, console
// close) already reaches the event loop as SDL_QUIT, and there is no X.
#ifdef _WIN32
#include "app/desktop_guard.hpp"

namespace kalvo {

DesktopGuard::DesktopGuard(std::function<void()>) {}
DesktopGuard::~DesktopGuard() = default;
std::optional<std::string> DesktopGuard::take_refused_clipboard() { return std::nullopt; }

}  // namespace kalvo
#endif
