// The display scale on Windows: the DPI of the monitor the window is on
// (per-monitor aware, as the manifest declares), over 96. GetDpiForWindow
// exists from Windows 10 1607 on; before it, the system DPI.
#ifdef _WIN32
#include "platform/display_scale.hpp"

#include <windows.h>

#include <cstdlib>

namespace kalvo {
namespace {

unsigned window_dpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto for_window = user32 != nullptr
                          ? reinterpret_cast<GetDpiForWindowFn>(
                                reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
                          : nullptr;
    if (for_window != nullptr && window != nullptr) {
        const UINT dpi = for_window(window);
        if (dpi != 0) return dpi;
    }
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return 96;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

}  // namespace

double display_scale(const NativeWindow& window) {
    if (const auto forced = scale_from_text(std::getenv("KALVO_DISPLAY_SCALE"))) return *forced;
    const double scale = static_cast<double>(window_dpi(static_cast<HWND>(window.hwnd))) / 96.0;
    return scale >= 0.5 && scale <= 4.0 ? scale : 1.0;
}

}  // namespace kalvo
#endif
