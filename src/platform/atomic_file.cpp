// Atomic file replacement and whole-file reading, for POSIX systems and
// Windows. The temporary file lives in the target's folder so the final
// rename never crosses file systems.
#include "platform/atomic_file.hpp"

#include "platform/temp_file_names.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#ifdef _WIN32
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>

#  include <cwctype>

#  include "platform/windows_text.hpp"
#else
#  include <fcntl.h>
#  include <sys/file.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace kalvo {
namespace {

// Pending bytes are written in blocks of this size; larger appends go
// straight through.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

std::error_code last_errno() { return {errno, std::generic_category()}; }

// Follows a symbolic link so the file it names is replaced, not the link.
std::filesystem::path resolve_target(const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::path path = target.parent_path().empty() ? std::filesystem::path(".") / target : target;
    if (std::filesystem::is_symlink(path, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return resolved;
    }
    return path;
}

#ifdef _WIN32
// The device a path names, as Windows reads it: "NUL", "CON", "COM1" and
// the other reserved names (any case, with trailing dots and spaces, in
// any folder), or a "\\.\" device path. Devices are written
// in place; a rename over one fails ("Bad device type").
enum class WindowsDevice { none, standard_output, other };

WindowsDevice windows_device_named_by(const std::filesystem::path& path) {
    const std::wstring text = path.wstring();
    if (text.rfind(L"\\\\.\\", 0) == 0 || text.rfind(L"//./", 0) == 0) {
        std::wstring rest = text.substr(4);
        for (auto& c : rest) c = static_cast<wchar_t>(towupper(c));
        return rest == L"CON" || rest == L"CONOUT$" ? WindowsDevice::standard_output : WindowsDevice::other;
    }
    std::wstring name = path.filename().wstring();
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.')) name.pop_back();
    for (auto& c : name) c = static_cast<wchar_t>(towupper(c));
    if (name == L"CON" || name == L"CONOUT$") return WindowsDevice::standard_output;
    if (name == L"NUL" || name == L"PRN" || name == L"AUX") return WindowsDevice::other;
    const bool numbered = name.size() == 4 && (name.rfind(L"COM", 0) == 0 || name.rfind(L"LPT", 0) == 0) &&
                          name[3] >= L'1' && name[3] <= L'9';
    return numbered ? WindowsDevice::other : WindowsDevice::none;
}
#endif

#ifdef _WIN32
std::error_code windows_error(DWORD code) { return {static_cast<int>(code), std::system_category()}; }

// Renames `temp` over `target`. A file another program holds open for a
// moment (a virus scanner, a search indexer, a viewer reading the old
// version) refuses the rename with a sharing or access error: tried again
// for about a second before the error is reported.
std::error_code move_over_target(const std::filesystem::path& temp, const std::filesystem::path& target) {
    constexpr DWORD kPauses[] = {1, 2, 5, 10, 20, 50, 100, 150, 250, 400};  // milliseconds, 988 in all
    for (std::size_t attempt = 0;; ++attempt) {
        if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        const DWORD code = GetLastError();
        const bool passing = code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED ||
                             code == ERROR_LOCK_VIOLATION;
        if (!passing || attempt == std::size(kPauses)) return windows_error(code);
        Sleep(kPauses[attempt]);
    }
}

// The last guard of a save: after the rename the target must be there with
// every byte written, whatever happened in between; a save that cannot
// show that is reported as failed, never as done.
std::error_code check_target_is_complete(const std::filesystem::path& target, std::uint64_t bytes) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data)) return windows_error(GetLastError());
    const std::uint64_t size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return windows_error(ERROR_FILE_NOT_FOUND);
    if (size != bytes) return windows_error(ERROR_WRITE_FAULT);
    return {};
}
#endif

#ifndef _WIN32
// A descriptor a path leads to: one of this process's own, or one of
// another process (a shell's "/proc/$$/fd/1") that can only be opened anew.
struct NamedDescriptor {
    int fd = -1;
    bool own = true;
    std::string path;  // the /proc entry to open when not our own
};

bool all_digits(std::string_view text) {
    return !text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
}

std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "/proc/<pid>/fd/<n>" or "/proc/<pid>/task/<tid>/fd/<n>", the form every
// other name of a descriptor (/dev/stdout, /dev/fd/N, /proc/self/...,
// /proc/thread-self/...) takes once its links are followed.
std::optional<NamedDescriptor> proc_descriptor(const std::vector<std::string>& parts) {
    const std::size_t n = parts.size();
    const bool process = n == 4 && parts[2] == "fd";
    const bool thread = n == 6 && parts[2] == "task" && all_digits(parts[3]) && parts[4] == "fd";
    if (parts.empty() || parts[0] != "proc" || !(process || thread) || !all_digits(parts[1]) ||
        !all_digits(parts[n - 1]))
        return std::nullopt;
    NamedDescriptor named;
    named.fd = std::stoi(parts[n - 1]);
    named.own = std::stol(parts[1]) == static_cast<long>(::getpid());
    for (const std::string& part : parts) named.path += "/" + part;
    return named;
}

// Where /dev or /proc lack the links (some containers), the usual names
// still mean the descriptor, never a file to create.
std::optional<NamedDescriptor> spelled_descriptor(const std::filesystem::path& path) {
    const std::string name = path.lexically_normal().string();
    const std::string_view standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int fd = 0; fd < 3; ++fd)
        if (name == standard[fd]) return NamedDescriptor{fd, true, {}};
    for (std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")})
        if (name.starts_with(folder) && all_digits(std::string_view(name).substr(folder.size())))
            return NamedDescriptor{std::stoi(name.substr(folder.size())), true, {}};
    return std::nullopt;
}

// Whether `path` leads to a descriptor: its links are followed one step at
// a time (as the kernel would) and every step is checked, so a link to
// /dev/stdout, "../../dev/stdout" or /proc/thread-self/fd/1 count as well.
// The descriptor entries themselves are never followed: they lead to
// whatever file the descriptor has open.
std::optional<NamedDescriptor> descriptor_named_by(const std::filesystem::path& path) {
    std::vector<std::string> resolved;
    std::vector<std::string> pending = components(path.string());
    if (!path.string().starts_with("/")) {
        std::error_code ec;
        const auto cwd = std::filesystem::current_path(ec);
        if (ec) return std::nullopt;
        resolved = components(cwd.string());
    }
    std::reverse(pending.begin(), pending.end());  // next component at the back
    int links_left = 40;                           // the kernel's own limit
    while (!pending.empty()) {
        std::string part = std::move(pending.back());
        pending.pop_back();
        if (part == ".") continue;
        if (part == "..") {
            if (!resolved.empty()) resolved.pop_back();
            continue;
        }
        resolved.push_back(std::move(part));
        if (auto named = proc_descriptor(resolved)) return named;
        std::string here;
        for (const std::string& p : resolved) here += "/" + p;
        char target[4096];
        const ssize_t length = ::readlink(here.c_str(), target, sizeof target);
        if (length < 0) continue;  // not a link (or not there): the walk goes on lexically
        if (--links_left < 0 || static_cast<std::size_t>(length) == sizeof target) return std::nullopt;
        const std::string_view link(target, static_cast<std::size_t>(length));
        resolved.pop_back();
        if (link.starts_with("/")) resolved.clear();
        std::vector<std::string> more = components(link);
        pending.insert(pending.end(), more.rbegin(), more.rend());
    }
    return spelled_descriptor(path);
}

// An unnamed file in `folder` (Linux O_TMPFILE): a process killed while
// writing it leaves nothing behind. -1 where the file system cannot.
int open_unnamed_file(const std::filesystem::path& folder) {
#ifdef O_TMPFILE
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // It gets its name through /proc at commit; without /proc (some
    // containers) a named temporary is the only way.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (fd >= 0 && ::access(self.c_str(), F_OK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    (void)folder;
    return -1;
#endif
}
#endif

}  // namespace

#ifdef _WIN32
// The system's own words in the user's language, as UTF-8 (the narrow
// message would be in the ANSI code page).
std::string error_description(const std::error_code& error) {
    if (error.category() != std::system_category()) return error.message();
    wchar_t* text = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&text),
                                  0, nullptr);
    std::wstring wide(text != nullptr ? text : L"", length);
    LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ')) wide.pop_back();
    return wide.empty() ? error.message() : utf8_from_wide(wide);
}
#else
std::string error_description(const std::error_code& error) { return error.message(); }
#endif

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& target) : target_(resolve_target(target)) {
#ifndef _WIN32
    if (const auto named = descriptor_named_by(target)) {
        // Written through the descriptor as it stands (appending when the
        // shell opened it for appending), never truncated or replaced.
        // Another process's descriptor can only be opened anew: appending
        // continues it without cutting what is already there.
        fd_ = named->own ? ::fcntl(named->fd, F_DUPFD_CLOEXEC, 3)
                         : ::open(named->path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = last_errno();
            return;
        }
        open_ = true;
        in_place_ = true;
        return;
    }
    // A device or pipe (/dev/null, a FIFO) cannot be replaced by renaming
    // a file over it, and must not be: it is written in place instead.
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = last_errno();
            return;
        }
        open_ = true;
        in_place_ = true;
        return;
    }
    // A file its owner made read-only (or that this user may not write)
    // is refused as the system refuses writing it in place; renaming over
    // it would succeed and quietly drop the protection.
    if (::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ((existing.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0)) {
        error_ = std::make_error_code(std::errc::permission_denied);
        return;
    }
#else
    if (WindowsDevice device = windows_device_named_by(target); device != WindowsDevice::none) {
        // "CON" is the standard output as the caller handed it over (a
        // console, a pipe or a file), as /dev/stdout is on Linux; it stays
        // open after the write.
        if (device == WindowsDevice::standard_output) {
            handle_ = GetStdHandle(STD_OUTPUT_HANDLE);
            borrowed_handle_ = true;
        } else {
            handle_ = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
            DWORD code = handle_ == nullptr ? ERROR_INVALID_HANDLE : GetLastError();
            handle_ = nullptr;
            error_ = std::error_code(static_cast<int>(code), std::system_category());
            return;
        }
        open_ = true;
        in_place_ = true;
        return;
    }
    // Windows refuses to replace a read-only file; some of its file systems
    // (and Wine) would let the rename through. Refuse it everywhere, as
    // Explorer does, before anything is written.
    DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error_ = std::error_code(ERROR_ACCESS_DENIED, std::system_category());
        return;
    }
#endif
    remove_abandoned_temp_files(target_.parent_path());
#ifndef _WIN32
    fd_ = open_unnamed_file(target_.parent_path());
    if (fd_ >= 0) {
        open_ = true;
        unnamed_ = true;
        // Held until the file is in place, so another save's sweep never
        // takes the file for abandoned once it has a name.
        ::flock(fd_, LOCK_EX);
        keep_target_mode();
        return;
    }
#endif
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp_ = temp_path_for(target_);
#ifdef _WIN32
        // Shared for deletion: the rename at commit() then works while this
        // handle stays open, and no other save's sweep, which opens without
        // sharing, can take the file for abandoned until it is in place
        // (closed first, it could be swept before the rename). Shared for
        // reading: once renamed, readers of the target must not meet a
        // sharing violation in the moment before it is closed.
        HANDLE h = CreateFileW(temp_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = h;
            open_ = true;
            temp_exists_ = true;
            return;
        }
        DWORD code = GetLastError();
        error_ = std::error_code(static_cast<int>(code), std::system_category());
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return;
#else
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            open_ = true;
            temp_exists_ = true;
            error_.clear();
            ::flock(fd_, LOCK_EX);  // marks it as a live save for the sweep
            keep_target_mode();
            return;
        }
        error_ = last_errno();
        if (errno != EEXIST) return;
#endif
    }
}

#ifndef _WIN32
void AtomicFileWriter::keep_target_mode() {
    // A replaced file keeps its permissions (settings stay private) and, as
    // far as this user may set them, its owner and group: a shared file
    // stays shared with its group. Ownership goes first, as changing it
    // clears the set-id bits.
    struct stat st {};
    if (::stat(target_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    ::fchmod(fd_, st.st_mode & 07777);
}

bool AtomicFileWriter::name_unnamed_file() {
    // linkat() refuses to replace, so the file gets a temporary name first
    // and is renamed over the target like a named temporary.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp_ = temp_path_for(target_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temp_exists_ = true;
            return true;
        }
        if (errno != EEXIST) break;
    }
    error_ = last_errno();
    return false;
}
#endif

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed_) discard();
}

void AtomicFileWriter::append(std::string_view bytes) {
    if (error_ || !open_) return;
    if (buffer_.size() + bytes.size() <= kBlockBytes) {
        if (buffer_.capacity() < kBlockBytes) buffer_.reserve(kBlockBytes);
        buffer_.append(bytes);
        if (buffer_.size() == kBlockBytes) flush_buffer();
        return;
    }
    flush_buffer();
    if (bytes.size() >= kBlockBytes) {
        std::string_view rest = bytes;
        while (!rest.empty() && !error_) {
#ifdef _WIN32
            DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), std::size_t{1} << 30));
            DWORD written = 0;
            if (!WriteFile(handle_, rest.data(), chunk, &written, nullptr)) {
                error_ = std::error_code(static_cast<int>(GetLastError()), std::system_category());
                return;
            }
#else
            ssize_t written = ::write(fd_, rest.data(), std::min<std::size_t>(rest.size(), std::size_t{1} << 30));
            if (written < 0) {
                if (errno == EINTR) continue;
                error_ = last_errno();
                return;
            }
#endif
            rest.remove_prefix(static_cast<std::size_t>(written));
            written_ += static_cast<std::uint64_t>(written);
        }
    } else {
        buffer_.append(bytes);
    }
}

void AtomicFileWriter::flush_buffer() {
    std::string_view rest = buffer_;
    while (!rest.empty() && !error_) {
#ifdef _WIN32
        DWORD written = 0;
        if (!WriteFile(handle_, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr)) {
            error_ = std::error_code(static_cast<int>(GetLastError()), std::system_category());
            break;
        }
#else
        ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            error_ = last_errno();
            break;
        }
#endif
        rest.remove_prefix(static_cast<std::size_t>(written));
        written_ += static_cast<std::uint64_t>(written);
    }
    buffer_.clear();
}

bool AtomicFileWriter::commit() {
    if (!open_ || error_) {
        discard();
        return false;
    }
    flush_buffer();
#ifdef _WIN32
    if (in_place_) {
        // A device has nothing to flush to disk and no temporary to rename.
        if (!borrowed_handle_) CloseHandle(handle_);
        handle_ = nullptr;
        open_ = false;
        if (error_) return false;
        committed_ = true;
        return true;
    }
    if (!error_ && !FlushFileBuffers(handle_))
        error_ = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    // Renamed while still open (see the constructor), closed after.
    if (!error_) error_ = move_over_target(temp_, target_);
    CloseHandle(handle_);
    handle_ = nullptr;
    open_ = false;
    if (!error_) {
        temp_exists_ = false;
        error_ = check_target_is_complete(target_, written_);
    }
#else
    if (!error_ && !in_place_ && ::fsync(fd_) != 0) error_ = last_errno();
    if (in_place_) {
        if (::close(fd_) != 0 && !error_) error_ = last_errno();
        fd_ = -1;
        open_ = false;
        if (error_) return false;
        committed_ = true;
        return true;
    }
    if (!error_ && unnamed_) name_unnamed_file();
    if (!error_ && ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = last_errno();
    // Closed only now: the lock marks the named file as live until it is in place.
    if (::close(fd_) != 0 && !error_) error_ = last_errno();
    fd_ = -1;
    open_ = false;
    if (!error_) {
        temp_exists_ = false;
        // Make the rename itself durable; a folder that cannot be synced
        // still holds the complete new file.
        std::filesystem::path folder = target_.parent_path();
        int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
#endif
    if (error_) {
        discard();
        return false;
    }
    committed_ = true;
    return true;
}

void AtomicFileWriter::abort() {
    discard();
    if (!error_) error_ = std::make_error_code(std::errc::operation_canceled);
}

void AtomicFileWriter::discard() {
#ifdef _WIN32
    if (open_ && !borrowed_handle_) CloseHandle(handle_);
    handle_ = nullptr;
    if (temp_exists_) DeleteFileW(temp_.c_str());
#else
    if (temp_exists_) ::unlink(temp_.c_str());  // before close: still locked
    if (open_) ::close(fd_);
    fd_ = -1;
#endif
    open_ = false;
    temp_exists_ = false;
    buffer_.clear();
}

std::error_code write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFileWriter writer(target);
    writer.append(bytes);
    writer.commit();
    return writer.error();
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::error_code& error,
                                           std::size_t max_bytes) {
    error.clear();
#ifdef _WIN32
    std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (!file) {
        error = last_errno();
        return std::nullopt;
    }
    std::string bytes;
    // One allocation of the right size for a regular file: growing by
    // doubling would briefly hold up to three times the file.
    std::error_code size_error;
    const std::uintmax_t size = std::filesystem::file_size(path, size_error);
    if (!size_error && size > max_bytes) {
        std::fclose(file);
        error = std::make_error_code(std::errc::file_too_large);
        return std::nullopt;
    }
    try {
        if (!size_error) bytes.reserve(static_cast<std::size_t>(size));
        char block[1 << 16];
        for (;;) {
            std::size_t n = std::fread(block, 1, sizeof block, file);
            if (n > max_bytes - bytes.size()) {
                // Devices and pipes have no size to check first (/dev/zero
                // never ends): stop at the limit.
                std::fclose(file);
                error = std::make_error_code(std::errc::file_too_large);
                return std::nullopt;
            }
            bytes.append(block, n);
            if (n < sizeof block) break;
        }
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        error = std::make_error_code(std::errc::not_enough_memory);
        return std::nullopt;
    }
    bool failed = std::ferror(file) != 0;
    if (failed) error = errno != 0 ? last_errno() : std::make_error_code(std::errc::io_error);
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace kalvo
