// Font lookup through fontconfig: the best match for each role's pattern
// whose character set really covers what the role needs (a match for
// "sans-serif:lang=ko" may still be a Latin font when no Korean font is
// installed).
#ifndef _WIN32
#include <fontconfig/fontconfig.h>

#include "platform/font_lookup.hpp"

namespace kalvo {
namespace {

const char* role_pattern(FontRole role) {
    switch (role) {
        case FontRole::KoreanUi: return "sans-serif:lang=ko";
        case FontRole::Monospace: return "monospace";
        case FontRole::Symbols: return "DejaVu Sans";
        case FontRole::EmojiSymbols: return "Symbola";
    }
    return "sans-serif";
}

bool charset_covers(FcCharSet* set, std::span<const char32_t> chars) {
    for (char32_t c : chars)
        if (!FcCharSetHasChar(set, c)) return false;
    return true;
}

}  // namespace

std::optional<FontFace> find_font(FontRole role) {
    // FcInit loads the system configuration once per process; the later
    // look-ups reuse it (loading it costs tens of milliseconds each time).
    if (FcInit() == FcFalse) return std::nullopt;
    FcConfig* config = FcConfigReference(nullptr);
    if (config == nullptr) return std::nullopt;
    std::optional<FontFace> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(role_pattern(role)));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // Sorted candidates, best first: the first that covers the role's
        // characters wins, so a Latin fallback never passes for a Korean font.
        FcFontSet* candidates = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        std::span<const char32_t> needed = required_characters(role);
        for (int i = 0; candidates != nullptr && i < candidates->nfont && !found; ++i) {
            FcPattern* font = candidates->fonts[i];
            FcChar8* file = nullptr;
            FcCharSet* charset = nullptr;
            int index = 0;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
            if (!charset_covers(charset, needed)) continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            std::string path(reinterpret_cast<const char*>(file));
            // FreeType and ImGui read TrueType/OpenType outlines only.
            if (!path.ends_with(".ttf") && !path.ends_with(".ttc") && !path.ends_with(".otf")) continue;
            found = FontFace{std::move(path), index};
        }
        if (candidates != nullptr) FcFontSetDestroy(candidates);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

bool font_covers(const FontFace& face, std::span<const char32_t> chars) {
    int count = 0;
    FcBlanks* blanks = nullptr;
    FcCharSet* charset = nullptr;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.c_str()), face.index, blanks,
                                         &count);
    if (pattern == nullptr) return false;
    bool covers = FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch &&
                  charset_covers(charset, chars);
    FcPatternDestroy(pattern);
    return covers;
}

}  // namespace kalvo
#endif
