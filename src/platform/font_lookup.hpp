// Finding the system font files the window draws with: the Korean UI font,
// a monospace font for the results, a symbol font for the arrows and marks
// the Korean fonts lack, and a symbol font holding the button emoji.
// One implementation per platform; nothing here touches the GUI toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalvo {

enum class FontRole : std::uint8_t {
    KoreanUi,      // proportional, must cover the Hangul syllables
    Monospace,     // results list
    Symbols,       // ↺ ▾ ◆ ▶ → × · and the like
    EmojiSymbols,  // monochrome outlines of 📋 💾 📂 and other characters above U+FFFF
};

struct FontFace {
    std::string path;
    int index = 0;  // face index inside a .ttc collection; 0 for a plain file
};

// The font the system offers for `role`, checked to cover the characters
// the role needs; none when no installed font does.
std::optional<FontFace> find_font(FontRole role);

// Characters a font of `role` must have to be accepted.
std::span<const char32_t> required_characters(FontRole role);

// True when the face at `face` has a glyph for every character of `chars`.
bool font_covers(const FontFace& face, std::span<const char32_t> chars);

// The whole file, or none when it cannot be read.
std::optional<std::vector<unsigned char>> read_font_file(const std::string& path);

// A font file's bytes for as long as this object lives: mapped read-only
// where the platform allows (a font renderer then touches only the pages it
// needs of a multi-megabyte CJK font), else read whole. Move-only.
class FontFileBytes {
public:
    // None when the file cannot be opened or is empty.
    static std::optional<FontFileBytes> open(const std::string& path);
    FontFileBytes(FontFileBytes&& other) noexcept;
    FontFileBytes& operator=(FontFileBytes&& other) noexcept;
    FontFileBytes(const FontFileBytes&) = delete;
    FontFileBytes& operator=(const FontFileBytes&) = delete;
    ~FontFileBytes();

    const unsigned char* data() const { return mapped_ != nullptr ? mapped_ : read_.data(); }
    std::size_t size() const { return mapped_ != nullptr ? mapped_size_ : read_.size(); }

private:
    FontFileBytes() = default;
    void release();
    const unsigned char* mapped_ = nullptr;
    std::size_t mapped_size_ = 0;
    std::vector<unsigned char> read_;
};

}  // namespace kalvo
