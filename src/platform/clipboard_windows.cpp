// Windows: CF_UNICODETEXT on the system clipboard.
#ifdef _WIN32
#include <windows.h>

#include <string>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/clipboard.hpp"
#include "platform/windows_text.hpp"

namespace kalvo {

namespace {

// The system's own words for the last failure, in UTF-8.
std::string last_error_text() {
    return error_description(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

// Pairs each successful OpenClipboard with one CloseClipboard on every way out. While it is held,
// other programs cannot open the clipboard, so it is opened only once the text is ready.
struct OpenClipboardScope {
    bool open = OpenClipboard(nullptr) != 0;
    ~OpenClipboardScope() {
        if (open) CloseClipboard();
    }
};

}  // namespace

// Converts in two passes, the first only to count. The length is passed explicitly, so n leaves
// out the terminator: one Korean syllable of 3 UTF-8 bytes gives n = 1 and a block of 2 units, 4
// bytes. Empty text skips the call, which rejects a length of zero, and yields just the
// terminator.
std::string WindowsClipboard::set_text(std::string_view text) {
    const int n = text.empty() ? 0
                               : MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(n) + 1) * sizeof(wchar_t));
    if (memory == nullptr) return last_error_text();
    auto* wide = static_cast<wchar_t*>(GlobalLock(memory));
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide, n);
    wide[n] = L'\0';
    GlobalUnlock(memory);
    OpenClipboardScope scope;
    if (!scope.open) {
        // Taken before GlobalFree, which could replace the last error.
        std::string why = last_error_text();
        GlobalFree(memory);
        return why;
    }
    EmptyClipboard();
    // On success the system owns the memory and it must not be freed here; on failure it is still
    // ours.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        std::string why = last_error_text();
        GlobalFree(memory);
        return why;
    }
    return {};
}

std::optional<std::string> WindowsClipboard::get_text() {
    OpenClipboardScope scope;
    if (!scope.open) return std::nullopt;
    // The handle stays the clipboard's: it is unlocked but not freed, and the text is copied out
    // before the scope closes the clipboard.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) return std::nullopt;
    const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
    if (wide == nullptr) return std::nullopt;
    std::string out = utf8_from_wide(wide);
    GlobalUnlock(data);
    return out;
}

}  // namespace kalvo
#endif
