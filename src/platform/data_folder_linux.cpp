// Data folder on Linux and other POSIX systems: the XDG configuration folder.
#ifndef _WIN32

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/data_folder.hpp"

namespace kalvo {
namespace {

// Unset and empty both come back as empty text, so callers test one case.
std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Home folder from the password database, for processes started without HOME.
std::string password_database_home() {
    // sysconf gives -1 when there is no fixed limit, hence the starting size of 16384.
    long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        int rc = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // ERANGE means the entry did not fit. The buffer doubles, from 16384 up to at least 1 MiB,
        // and if that is still too small the error falls through to the empty result.
        if (rc == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A return code of 0 with a null `found` means that the user has no entry.
        if (rc != 0 || !found || !found->pw_dir) return {};
        // pw_dir points into `buffer`, so it is copied into the returned string before the buffer
        // goes.
        return found->pw_dir;
    }
}

// mkdir -p with owner-only permissions for every folder it creates.
void create_private_folders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        // For "/home/u/.config" the steps are "/", "/home", "/home/u" and "/home/u/.config"; the
        // root is skipped, as is the "." used when no home is known.
        if (part.empty() || part == partial.root_path() || part == "." || part == "..") continue;
        // A folder that exists already keeps its mode. After another failure the deeper folders
        // could not be made either, so the walk ends.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return;
    }
}

}  // namespace

std::filesystem::path data_folder_path() {
    std::filesystem::path base;
    std::string xdg = env_text("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') {
        base = xdg;
    } else {
        std::string home = env_text("HOME");
        if (home.empty()) home = password_database_home();
        // A HOME of "/home/u" gives "/home/u/.config" as the base.
        base = home.empty() ? std::filesystem::path(".") : std::filesystem::path(home) / ".config";
    }
    return base / kDataFolderName;
}

std::filesystem::path data_folder() {
    std::filesystem::path folder = data_folder_path();
    create_private_folders(folder);
    return folder;
}

}  // namespace kalvo

#endif  // !_WIN32
