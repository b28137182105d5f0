// UTF-16 ⇄ UTF-8 for the Windows API, which speaks UTF-16.
#pragma once
#ifdef _WIN32

#include <string>
#include <string_view>

namespace kalvo {

std::string utf8_from_wide(std::wstring_view wide);
std::wstring wide_from_utf8(std::string_view utf8);

}  // namespace kalvo
#endif
