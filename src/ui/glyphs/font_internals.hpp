// Pieces the font library's two files share (fonts.cpp: noting characters
// and adding glyphs between frames; fonts_atlas.cpp: building the atlas):
// the fonts' names, the character sets' bit operations, and rasterising a
// glyph the way ImGui's FreeType builder does. Not for use elsewhere.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>

#include "ui/fonts.hpp"
#include "ui/text/glyph_codes.hpp"

namespace kalvo::ui::font_detail {

// Glyphs of characters above U+FFFF live at private-use code points counted
// down from here; the first three are the button emoji, fixed so that
// display_text needs no library.
inline constexpr char32_t kAstralTop = text::kGlyphCodeTop;
inline constexpr std::size_t kAstralMax = text::kGlyphCodeCount;
inline constexpr char32_t kButtonEmoji[] = {U'📋', U'💾', U'📂'};

// Owner tag of the context hook through which text fields find the library.
inline constexpr ImGuiID kHookOwner = 0x6B616C76;

inline constexpr const char* kUiFontPrefix = "kalvo-ui-";
inline constexpr const char* kMonoFontName = "kalvo-mono";

inline bool name_starts(const ImFont* font, const char* prefix) {
    return font->ConfigData != nullptr && std::strncmp(font->ConfigData->Name, prefix, std::strlen(prefix)) == 0;
}

// The size in points a font of the program stands for, read from its name
// ("kalvo-ui-13"; the monospace font is at the body size). On a scaled
// display the font's own FontSize is in pixels and differs.
inline float point_size(const ImFont* font) {
    if (name_starts(font, kMonoFontName)) return kBodyFontSize;
    if (name_starts(font, kUiFontPrefix)) return std::strtof(font->ConfigData->Name + std::strlen(kUiFontPrefix), nullptr);
    return font->FontSize;
}

struct PendingGlyph {
    int rect = 0;
    ImFont* font = nullptr;
    ImWchar code = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;
};

// The rendered coverage bitmap, rows packed without the pitch's padding.
inline PendingGlyph copy_gray_bitmap(const FT_Bitmap& bitmap) {
    PendingGlyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.alpha.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        std::memcpy(glyph.alpha.data() + static_cast<std::size_t>(y) * glyph.width, bitmap.buffer + y * bitmap.pitch,
                    static_cast<std::size_t>(glyph.width));
    return glyph;
}

// One glyph of the emoji face at the pixel height ImGui's FreeType builder
// uses for the text fonts (real dimension = size), so it sits in the line.
inline std::optional<PendingGlyph> rasterise(FT_Face face, char32_t c, float size) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(size * 64.0f);
    if (FT_Request_Size(face, &request) != 0) return std::nullopt;
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return std::nullopt;
    return copy_gray_bitmap(bitmap);
}

// One glyph of a text face exactly as ImGui's FreeType builder renders it
// for a font of `size` pixels with light hinting: the size request, load
// flags, rendering and rounding of the advance are the builder's.
inline std::optional<PendingGlyph> rasterise_text(FT_Face face, FT_UInt index, float size) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(static_cast<std::uint32_t>(size)) * 64;
    if (FT_Request_Size(face, &request) != 0) return std::nullopt;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0) return std::nullopt;
    return copy_gray_bitmap(bitmap);
}

inline bool has(const std::vector<std::uint64_t>& set, char32_t c) { return (set[c >> 6] >> (c & 63) & 1) != 0; }
inline void add(std::vector<std::uint64_t>& set, char32_t c) { set[c >> 6] |= std::uint64_t{1} << (c & 63); }

inline void add_ranges(ImFontGlyphRangesBuilder& ranges, const std::vector<std::uint64_t>& set) {
    for (std::size_t w = 0; w < set.size(); ++w)
        for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1)
            ranges.AddChar(static_cast<ImWchar>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
}

// Whole pixels a size in points is baked at.
inline float pixel_size(float points, float scale) { return std::max(1.0f, std::round(points * scale)); }



inline void append_glyph(ImFont* font, ImWchar code, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                  float v1, float advance) {
    // ImGui keeps a tab glyph last and appends another when it is not last.
    if (!font->Glyphs.empty() && font->Glyphs.back().Codepoint == '\t') font->Glyphs.pop_back();
    font->AddGlyph(font->ConfigData, code, x0, y0, x1, y1, u0, v0, u1, v1, advance);
}


}  // namespace kalvo::ui::font_detail
