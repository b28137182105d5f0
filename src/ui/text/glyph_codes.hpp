// Private-use code points at which the font atlas keeps the glyphs of
// characters above U+FFFF (16-bit ImGui has no other place for them). A
// user's own character in this range must never reach a font as itself,
// or it would be drawn with one of those glyphs: the text fields map it to
// a stand-in and labels show it as the replacement character.
#pragma once

#include <cstddef>

namespace kalvo::ui::text {

inline constexpr char32_t kGlyphCodeTop = 0xF8FE;
inline constexpr std::size_t kGlyphCodeCount = 2048;
inline constexpr char32_t kGlyphCodeBottom = kGlyphCodeTop - static_cast<char32_t>(kGlyphCodeCount) + 1;

constexpr bool is_glyph_code(char32_t c) { return c >= kGlyphCodeBottom && c <= kGlyphCodeTop; }

}  // namespace kalvo::ui::text
