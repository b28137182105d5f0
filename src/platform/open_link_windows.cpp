// Windows: the shell's "open" verb on the address, which starts the user's
// default browser. Needs shell32.
#ifdef _WIN32

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <string>

#include "platform/open_link.hpp"
#include "platform/windows_text.hpp"

namespace kalvo {

OpenLinkOutcome open_link(std::string_view address) {
    if (!is_openable_address(address)) return OpenLinkOutcome::RefusedAddress;
    std::wstring wide = wide_from_utf8(address);
    // Values above 32 mean success; the documented failures below it say
    // whether any program is associated with web addresses at all.
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) return OpenLinkOutcome::Opened;
    if (result == SE_ERR_NOASSOC || result == ERROR_FILE_NOT_FOUND) return OpenLinkOutcome::NoOpener;
    return OpenLinkOutcome::LaunchFailed;
}

}  // namespace kalvo
#endif
