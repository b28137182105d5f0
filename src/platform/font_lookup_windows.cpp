// Font lookup on Windows: the fonts every Windows 10/11 installation ships
// in its fonts folder (Malgun Gothic for Korean).
#ifdef _WIN32
#include <filesystem>
#include <utility>

#include "platform/font_lookup.hpp"

namespace kalvo {

std::optional<FontFace> find_font(FontRole role) {
    const char* path = nullptr;
    switch (role) {
        case FontRole::KoreanUi: path = "C:\\Windows\\Fonts\\malgun.ttf"; break;
        case FontRole::Monospace: path = "C:\\Windows\\Fonts\\consola.ttf"; break;
        case FontRole::Symbols: path = "C:\\Windows\\Fonts\\seguisym.ttf"; break;
        case FontRole::EmojiSymbols: path = "C:\\Windows\\Fonts\\seguisym.ttf"; break;
    }
    std::error_code error;
    if (path == nullptr || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return FontFace{path, 0};
}

// Read whole: the fonts are read once at start-up.
std::optional<FontFileBytes> FontFileBytes::open(const std::string& path) {
    std::optional<std::vector<unsigned char>> read = read_font_file(path);
    if (!read) return std::nullopt;
    FontFileBytes bytes;
    bytes.read_ = std::move(*read);
    return bytes;
}

void FontFileBytes::release() { read_.clear(); }

FontFileBytes::FontFileBytes(FontFileBytes&& other) noexcept : read_(std::move(other.read_)) {}

FontFileBytes& FontFileBytes::operator=(FontFileBytes&& other) noexcept {
    read_ = std::move(other.read_);
    return *this;
}

FontFileBytes::~FontFileBytes() { release(); }

// Without fontconfig the files are trusted to be what their names say.
bool font_covers(const FontFace&, std::span<const char32_t>) { return true; }

}  // namespace kalvo
#endif
