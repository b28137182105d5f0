// Parts of the font lookup shared by every platform.
#include <cstdio>
#include <filesystem>

#include "platform/font_lookup.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo {
namespace {

// First and last Hangul syllable: a font with both has the whole block.
constexpr char32_t kKorean[] = {U'가', U'힣', U'A'};
constexpr char32_t kMono[] = {U'A', U'0'};
constexpr char32_t kSymbols[] = {U'↺', U'▾', U'◆', U'▶', U'→', U'×'};
constexpr char32_t kEmoji[] = {U'📋', U'💾', U'📂'};

}  // namespace

std::span<const char32_t> required_characters(FontRole role) {
    switch (role) {
        case FontRole::KoreanUi: return kKorean;
        case FontRole::Monospace: return kMono;
        case FontRole::Symbols: return kSymbols;
        case FontRole::EmojiSymbols: return kEmoji;
    }
    return {};
}

std::optional<std::vector<unsigned char>> read_font_file(const std::string& path) {
    // Plain stdio: a directory or a vanished file is an expected failure
    // here, and iostreams would report it by throwing.
    std::error_code error;
    const std::filesystem::path file_path = path_from_utf8(path);
    if (!std::filesystem::is_regular_file(file_path, error)) return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(file_path, error);
    if (error || size == 0) return std::nullopt;
#ifdef _WIN32
    std::FILE* file = _wfopen(file_path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(file_path.c_str(), "rb");
#endif
    if (file == nullptr) return std::nullopt;
    // One read into a buffer of the final size: megabytes of CJK outlines
    // read in small pieces into a growing buffer cost over 100 ms here.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    bool failed = std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size();
    std::fclose(file);
    if (failed || bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace kalvo
