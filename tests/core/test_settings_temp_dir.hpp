// Small helpers for the persistence tests: a private temporary folder
// removed afterwards, an environment variable set for one test and restored
// after it, and whole-file reading.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/utf8_path.hpp"

namespace kalvo::test {

class TempDir {
public:
#ifdef _WIN32
    TempDir() {
        std::random_device entropy;
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            auto candidate = std::filesystem::temp_directory_path() / ("kalvo-test-" + std::to_string(entropy()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
        }
    }
#else
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvo-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (char* made = ::mkdtemp(buffer.data())) path_ = made;
    }
#endif
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Sets (or, with nullopt, unsets) a variable and restores the old state.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(name, value);
    }
    ~EnvVar() { set(name_.c_str(), old_); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    static void set(const char* name, const std::optional<std::string>& value) {
#ifdef _WIN32
        // An empty value removes the variable: Windows has no empty ones.
        ::_putenv_s(name, value ? value->c_str() : "");
#else
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void put_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Names of everything in a folder, sorted (to spot left-over temporary files).
inline std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(path_to_utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kalvo::test
