// Parts of the font lookup shared by every platform.
#include <cstdio>
#include <filesystem>

#include "platform/font_lookup.hpp"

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
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace kalvo
