// Wine ships none of the Windows fonts the font lookup looks for, so tests
// that need what it finds can only run on Windows itself (and on Linux).
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include "platform/font_lookup.hpp"

namespace kalvo::test {

inline bool windows_fonts_missing_under_wine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr &&
           !find_font(FontRole::KoreanUi).has_value();
#else
    return false;
#endif
}

}  // namespace kalvo::test
