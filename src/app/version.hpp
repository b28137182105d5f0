// The program's version. The build sets it from the one project version
// (CMakeLists.txt), which also names the package and the manual pages.
#pragma once

#include <string_view>

#if !defined(KALVO_VERSION) || !defined(KALVO_VERSION_SHORT)
#error "KALVO_VERSION and KALVO_VERSION_SHORT come from the build (the CMake project version)"
#endif

namespace kalvo {

inline constexpr std::string_view kProgramVersion = KALVO_VERSION;  // major.minor.patch
// What the window shows: major.minor only.
inline constexpr std::string_view kVersionLabel = "v" KALVO_VERSION_SHORT;

}  // namespace kalvo
