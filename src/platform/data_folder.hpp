// The per-user data folder holding settings.json and session.json.
#pragma once

#include <filesystem>

namespace kalvo {

inline constexpr const char* kDataFolderName = "KalvoKeywordCombinator";

// The data folder's path, computed anew on every call; the folder (and any
// missing parent) is created first, owner-only where the system has modes.
// Creation failures are ignored: reads and writes there then fail on their own.
//   Linux:   $XDG_CONFIG_HOME/KalvoKeywordCombinator, where an unset, empty or
//            relative XDG_CONFIG_HOME means $HOME/.config, a missing HOME
//            means the home folder of the password database, and nothing
//            usable means the current folder.
//   Windows: the roaming application-data folder, or "." when unknown.
std::filesystem::path data_folder();

// The folder that would be used, without creating anything.
std::filesystem::path data_folder_path();

}  // namespace kalvo
