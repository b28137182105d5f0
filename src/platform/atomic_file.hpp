// Replacing a file without ever leaving it half written: the new bytes go to
// a temporary file in the same folder, which is flushed to disk and then
// renamed over the target. A crash, a full disk or a refused write leaves
// the previous file whole; a failed write removes the temporary file. On
// Linux the temporary file has no name until it is complete, so a killed
// save leaves nothing; elsewhere a killed save's file is removed by the next
// save into the same folder. Targets that are not regular files (devices,
// pipes) and paths leading to a descriptor (/dev/stdout, /dev/fd/N,
// /proc/<pid>/fd/N, links to them) are written in place, as are Windows
// devices ("NUL"; "CON" is the standard output). A replaced file keeps its
// mode, and its owner and group where this user may set them; a read-only
// target is refused ("Permission denied") and left as it is. On Windows a
// rename refused because another program holds the target for a moment is
// tried again for about a second, and a save reports success only once the
// target is there with every byte written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kalvo {

class AtomicFileWriter {
public:
    // Creates the temporary file next to `target`; check ok()/error().
    explicit AtomicFileWriter(const std::filesystem::path& target);
    ~AtomicFileWriter();  // removes the temporary file unless committed
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Buffered; after the first failure further appends do nothing.
    void append(std::string_view bytes);
    // Flushes, syncs and renames over the target. False (with error()) on
    // any failure, in which case the target is untouched.
    bool commit();
    // Gives up: the temporary file is removed, the target untouched.
    void abort();

    bool ok() const { return !error_; }
    std::error_code error() const { return error_; }

private:
    void flush_buffer();
    void discard();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::string buffer_;          // pending bytes, written in large blocks
    std::uint64_t written_ = 0;   // bytes written to the file so far
    std::error_code error_;
    bool open_ = false;           // the temporary file is open for writing
    bool temp_exists_ = false;    // we created it and it is not yet renamed
    bool committed_ = false;
    bool in_place_ = false;       // target is a device, pipe or descriptor: written directly
#ifdef _WIN32
    void* handle_ = nullptr;      // HANDLE
    bool borrowed_handle_ = false;  // the standard output's: never closed here
#else
    void keep_target_mode();
    bool name_unnamed_file();

    int fd_ = -1;
    bool unnamed_ = false;        // O_TMPFILE: no name until commit()
#endif
};

// The whole file in one call; the error when it could not be replaced.
std::error_code write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// The largest file read_whole_file() takes unless told otherwise: 1 GiB,
// far beyond any workspace or settings file a person writes, and small
// enough that reading and parsing it fit the memory of an ordinary machine.
inline constexpr std::size_t kMaxReadBytes = std::size_t{1} << 30;

// The whole file as bytes, or nothing (with `error` set) when it cannot be
// read. A file (or a device or pipe's stream) longer than `max_bytes` is
// refused with std::errc::file_too_large.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::error_code& error,
                                           std::size_t max_bytes = kMaxReadBytes);

// The operating system's description of an error, strerror-style
// ("Permission denied", "No space left on device").
std::string error_description(const std::error_code& error);

}  // namespace kalvo
