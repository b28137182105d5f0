// CP949 conversions through the system's code page 949 tables.
#ifdef _WIN32
#include "platform/text_encoding.hpp"

#include <windows.h>

namespace kalvo {
namespace {

// Converts between CP949 and UTF-8 by way of UTF-16, since the system converters only go to or
// from wide text. Each public function widens its input strictly and then narrows the result, and
// a failure in either half gives nullopt.
constexpr UINT kCodePage949 = 949;

std::optional<std::wstring> to_wide(UINT code_page, std::string_view in) {
    // The system call treats a zero length as an error, so empty text is answered here as a
    // success.
    if (in.empty()) return std::wstring();
    // The first call only counts UTF-16 units. The explicit length means no terminator is expected
    // or counted: two CP949 bytes of one Hangul syllable give n = 1.
    const int n = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()),
                                      nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, in.data(), static_cast<int>(in.size()), wide.data(), n);
    return wide;
}

std::optional<std::string> from_wide(UINT code_page, const std::wstring& wide) {
    if (wide.empty()) return std::string();
    BOOL lossy = FALSE;
    // Code page 949 reports characters it lacks through `lossy`; UTF-8
    // takes no such flag and refuses invalid input with the error flag.
    const bool utf8 = code_page == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : 0;
    const int n = WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, utf8 ? nullptr : &lossy);
    // The sizing pass already settles whether characters are lost, so the writing pass below needs
    // no flag.
    if (n <= 0 || lossy) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(code_page, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

}  // namespace

std::optional<std::string> cp949_to_utf8(std::string_view bytes) {
    auto wide = to_wide(kCodePage949, bytes);
    if (!wide) return std::nullopt;
    return from_wide(CP_UTF8, *wide);
}

std::optional<std::string> utf8_to_cp949(std::string_view text) {
    auto wide = to_wide(CP_UTF8, text);
    if (!wide) return std::nullopt;
    return from_wide(kCodePage949, *wide);
}

}  // namespace kalvo
#endif
