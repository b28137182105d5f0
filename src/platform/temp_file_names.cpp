// Temporary file names and the sweep of abandoned ones.
#include "platform/temp_file_names.hpp"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <unistd.h>
#endif

namespace kalvo {
namespace {

constexpr std::string_view kMarker = ".kalvo-tmp-";
constexpr std::size_t kTagDigits = 16;

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Removes `path` unless a running save still holds it.
void remove_if_abandoned(const std::filesystem::path& path) {
#ifdef _WIN32
    // A writer keeps its temporary file open until the file is renamed into
    // place; opening it without sharing fails while anybody holds it, so
    // only a file nobody has open (its writer has gone) is deleted, on
    // close. DeleteFileW would not do: the writer shares deletion so that
    // it can rename the file while holding it.
    HANDLE h = CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
#else
    // A writer holds an exclusive lock for as long as it lives; the kernel
    // drops it when the process ends, however it ends.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
#endif
}

}  // namespace

std::filesystem::path temp_path_for(const std::filesystem::path& target) {
    std::random_device entropy;
    std::uint64_t tag = (std::uint64_t{entropy()} << 32) ^ entropy();
    char hex[kTagDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(tag));
    // Keep the name within the usual 255-unit limit for long target names.
    // The name stays in the system's own form: on Windows a detour through a
    // narrow string would go through the ANSI code page and lose Korean.
    std::filesystem::path name(".");
    name += target.filename().native().substr(0, 200);
    name += kMarker;
    name += hex;
    return target.parent_path() / name;
}

bool is_temp_file_name(std::string_view name) {
    if (name.size() < 1 + kMarker.size() + kTagDigits || name.front() != '.') return false;
    std::string_view tag = name.substr(name.size() - kTagDigits);
    for (char c : tag)
        if (!is_hex_digit(c)) return false;
    return name.substr(name.size() - kTagDigits - kMarker.size(), kMarker.size()) == kMarker;
}

void remove_abandoned_temp_files(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::u8string name = it->path().filename().u8string();
        if (!is_temp_file_name(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()))) continue;
        std::error_code type_error;
        if (it->is_regular_file(type_error)) remove_if_abandoned(it->path());
    }
}

}  // namespace kalvo
