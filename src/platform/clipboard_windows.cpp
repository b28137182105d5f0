// Windows: CF_UNICODETEXT on the system clipboard.
#ifdef _WIN32
#include <windows.h>

#include <string>

#include "platform/clipboard.hpp"

namespace kalvo {

namespace {

std::string last_error_text() {
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (text != nullptr) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        out.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
        LocalFree(text);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out.empty() ? "error " + std::to_string(code) : out;
}

struct OpenClipboardScope {
    bool open = OpenClipboard(nullptr) != 0;
    ~OpenClipboardScope() {
        if (open) CloseClipboard();
    }
};

}  // namespace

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
        std::string why = last_error_text();
        GlobalFree(memory);
        return why;
    }
    EmptyClipboard();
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
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) return std::nullopt;
    const auto* wide = static_cast<const wchar_t*>(GlobalLock(data));
    if (wide == nullptr) return std::nullopt;
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
    GlobalUnlock(data);
    return out;
}

}  // namespace kalvo
#endif
