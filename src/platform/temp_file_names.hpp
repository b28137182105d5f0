// Names of the temporary files a save writes next to its target, and the
// clean-up of ones an ended process left behind. Every temporary file of
// the program has the one form ".NAME.kalvo-tmp-<16 hex digits>", so a
// folder can be swept without touching anybody else's files.
#pragma once

#include <filesystem>
#include <string_view>

namespace kalvo {

// A fresh, random temporary name beside `target`.
std::filesystem::path temp_path_for(const std::filesystem::path& target);

// Whether a file name has the form of our temporary files.
bool is_temp_file_name(std::string_view file_name);

// Removes the temporary files in `folder` whose writer has gone (killed or
// crashed before it could rename or remove them). A save in progress keeps
// its file locked (POSIX) or open (Windows) until it is in place, so it is
// left alone. Failures are ignored.
void remove_abandoned_temp_files(const std::filesystem::path& folder);

}  // namespace kalvo
