// Atomic file replacement and whole-file reading, for POSIX systems and
// Windows. The temporary file lives in the target's folder so the final
// rename never crosses file systems.
#include "platform/atomic_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#ifdef _WIN32
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  include <windows.h>

#  include "platform/windows_text.hpp"
#else
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace kalvo {
namespace {

// Pending bytes are written in blocks of this size; larger appends go
// straight through.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

std::error_code last_errno() { return {errno, std::generic_category()}; }

std::filesystem::path temp_path_for(const std::filesystem::path& target) {
    std::random_device entropy;
    std::uint64_t tag = (std::uint64_t{entropy()} << 32) ^ entropy();
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(tag));
    // Keep the name within the usual 255-unit limit for long target names.
    // The name stays in the system's own form: on Windows a conversion to a
    // narrow string would go through the ANSI code page and lose Korean.
    std::filesystem::path name(".");
    name += target.filename().native().substr(0, 200);
    name += ".tmp-";
    name += hex;
    return target.parent_path() / name;
}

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
#else
    // Windows refuses to replace a read-only file; some of its file systems
    // (and Wine) would let the rename through. Refuse it everywhere, as
    // Explorer does, before anything is written.
    DWORD attributes = GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        error_ = std::error_code(ERROR_ACCESS_DENIED, std::system_category());
        return;
    }
#endif
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp_ = temp_path_for(target_);
#ifdef _WIN32
        HANDLE h = CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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
            // A replaced file keeps its permissions (settings stay private).
            struct stat st {};
            if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
            return;
        }
        error_ = last_errno();
        if (errno != EEXIST) return;
#endif
    }
}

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
    if (!error_ && !FlushFileBuffers(handle_))
        error_ = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    CloseHandle(handle_);
    handle_ = nullptr;
    open_ = false;
    if (!error_ && !MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error_ = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    if (!error_) temp_exists_ = false;
#else
    if (!error_ && !in_place_ && ::fsync(fd_) != 0) error_ = last_errno();
    if (::close(fd_) != 0 && !error_) error_ = last_errno();
    fd_ = -1;
    open_ = false;
    if (in_place_) {
        if (error_) return false;
        committed_ = true;
        return true;
    }
    if (!error_ && ::rename(temp_.c_str(), target_.c_str()) != 0) error_ = last_errno();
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
    if (open_) CloseHandle(handle_);
    handle_ = nullptr;
    if (temp_exists_) DeleteFileW(temp_.c_str());
#else
    if (open_) ::close(fd_);
    fd_ = -1;
    if (temp_exists_) ::unlink(temp_.c_str());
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

std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::error_code& error) {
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
    char block[1 << 16];
    for (;;) {
        std::size_t n = std::fread(block, 1, sizeof block, file);
        bytes.append(block, n);
        if (n < sizeof block) break;
    }
    bool failed = std::ferror(file) != 0;
    if (failed) error = errno != 0 ? last_errno() : std::make_error_code(std::errc::io_error);
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace kalvo
