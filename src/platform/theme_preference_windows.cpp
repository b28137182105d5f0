// Windows: "AppsUseLightTheme" from the current user's personalisation key,
// read only. Every failure counts as dark.
#ifdef _WIN32
#include <windows.h>

#include <vector>

#include "platform/theme_preference.hpp"

namespace kalvo {

// Reads one value from the current user's registry into a buffer and leaves its meaning to
// registry_value_prefers_light. A missing key or value gives false, and the key is closed before
// either outcome of the query is examined.
bool system_prefers_light() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                      KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    std::vector<BYTE> buffer(2048);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(buffer.size());
    LSTATUS status = RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, &type, buffer.data(), &size);
    // On ERROR_MORE_DATA, size holds the bytes needed; looping copes with a value that grows again
    // between calls.
    while (status == ERROR_MORE_DATA) {
        buffer.resize(size);
        size = static_cast<DWORD>(buffer.size());
        status = RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, &type, buffer.data(), &size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return false;
    // size is now the bytes received, not the buffer's 2048, so a DWORD passes the four-byte
    // check.
    return registry_value_prefers_light(type, std::span<const std::uint8_t>(buffer.data(), size));
}

}  // namespace kalvo
#endif
