// Replacing a file without ever leaving it half written: the new bytes go to
// a temporary file in the same folder, which is flushed to disk and then
// renamed over the target. A crash, a full disk or a refused write leaves
// the previous file whole; a failed write removes the temporary file.
// Targets that are not regular files (devices, pipes) are written in place.
#pragma once

#include <cstddef>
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
    std::error_code error_;
    bool open_ = false;           // the temporary file is open for writing
    bool temp_exists_ = false;    // we created it and it is not yet renamed
    bool committed_ = false;
    bool in_place_ = false;       // target is a device or pipe: written directly
#ifdef _WIN32
    void* handle_ = nullptr;      // HANDLE
#else
    int fd_ = -1;
#endif
};

// The whole file in one call; the error when it could not be replaced.
std::error_code write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file as bytes, or nothing (with `error` set) when it cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::error_code& error);

// The operating system's description of an error, strerror-style
// ("Permission denied", "No space left on device").
std::string error_description(const std::error_code& error);

}  // namespace kalvo
