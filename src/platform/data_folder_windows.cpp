// Data folder on Windows: inside the user's roaming application-data folder.
#ifdef _WIN32

#include <windows.h>
// after windows.h
#include <shlobj.h>

#include <system_error>

#include "platform/data_folder.hpp"

namespace kalvo {

std::filesystem::path data_folder_path() {
    PWSTR known = nullptr;
    std::filesystem::path base = ".";
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known)) && known)
        base = std::filesystem::path(known);
    // The buffer is the caller's to free whether or not the call succeeded.
    CoTaskMemFree(known);
    return base / kDataFolderName;
}

std::filesystem::path data_folder() {
    std::filesystem::path folder = data_folder_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace kalvo

#endif  // _WIN32
