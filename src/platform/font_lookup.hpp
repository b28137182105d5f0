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

}  // namespace kalvo
