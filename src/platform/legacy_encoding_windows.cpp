// CP949 through the Windows code-page conversion.
#ifdef _WIN32
#include "platform/legacy_encoding.hpp"

#include <climits>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/windows_text.hpp"

namespace kalvo {

// Converts in two steps, from CP949 to UTF-16 and from there to UTF-8 through utf8_from_wide.
std::optional<std::string> utf8_from_cp949(std::string_view bytes) {
    // MultiByteToWideChar fails on a length of 0, yet an empty text is valid.
    if (bytes.empty()) return std::string();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    // Without a buffer this call only measures; the flag makes invalid bytes fail instead of being
    // replaced.
    const int wide_size = MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (wide_size <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    if (MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), wide_size) != wide_size)
        return std::nullopt;
    return utf8_from_wide(wide);
}

}  // namespace kalvo
#endif
