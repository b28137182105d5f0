// Fonts of the window. Each size the program draws at is baked at that size
// so text is crisp; the atlas holds the fixed interface texts' characters
// plus whatever characters the user's text brings, and grows between frames
// when new characters appear (baking every Hangul syllable at every size
// would delay the first frame by seconds).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "ui/context_link.hpp"

#include "platform/font_lookup.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kalvo {
struct CombinatorApp;
}

namespace kalvo::ui {

// Text sizes in points the program draws at; the body size is 13. 22 is
// the About page's product name.
inline constexpr std::array<float, 8> kFontSizes = {9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 16.0f, 22.0f};
inline constexpr float kBodyFontSize = 13.0f;

class FontLibrary {
public:
    FontLibrary() = default;
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds the fonts (Korean UI font, symbol fallback, emoji glyphs) and
    // builds the first atlas into io.Fonts. Missing fonts: the default font.
    // Registers itself with the current ImGui context so text fields can
    // find the glyphs of characters above U+FFFF.
    void initialise(ImGuiIO& io);
    // The same with the system's fonts looked up by `finder` (tests pass a
    // fake; a role it has no font for is simply left out).
    using FontFinder = std::function<std::optional<FontFace>(FontRole)>;
    void initialise(ImGuiIO& io, const FontFinder& finder);
    // Characters that must be drawable from the next rebuild on.
    void note_text(std::string_view utf8);
    // Everything the app's own state can show (workspace texts, status, settings).
    void note_app_text(const CombinatorApp& app);
    // Between frames: rebuilds io.Fonts if noted characters are missing.
    // True when the atlas texture changed and must be uploaded again.
    bool rebuild_if_needed(ImGuiIO& io);

    bool has_korean_font() const { return korean_.has_value(); }
    bool needs_rebuild() const { return dirty_; }
    int build_count() const { return build_count_; }
    double last_build_ms() const { return last_build_ms_; }  // wall time of the last atlas build
    // The code point (private use) at which the atlas keeps a glyph for `c`
    // (above U+FFFF), or 0 when no font has one.
    ImWchar glyph_code_for(char32_t c) const;

    // The library registered with the current ImGui context, or null.
    static const FontLibrary* of_current_context();

private:
    // The atlas reads the files at every rebuild but never owns them: the
    // library keeps them mapped for its lifetime, so the atlas must not be
    // rebuilt by anyone else once the library is gone.
    struct FontFile {
        FontFileBytes bytes;
        int index = 0;  // face in a collection
    };
    void build(ImGuiIO& io);
    std::optional<FontFile> load(const FontFinder& finder, FontRole role) const;
    void note_astral(char32_t c);
    void want(char32_t c);

    std::optional<FontFile> korean_, mono_, symbols_, emoji_;
    FT_LibraryRec_* freetype_ = nullptr;
    FT_FaceRec_* emoji_face_ = nullptr;  // rasterises glyphs above U+FFFF
    std::vector<std::uint64_t> wanted_ = std::vector<std::uint64_t>(65536 / 64, 0);  // BMP characters to bake
    bool dirty_ = true;
    std::vector<char32_t> astral_;                    // glyph i sits at kAstralTop - i
    std::unordered_map<char32_t, ImWchar> astral_code_;  // 0: no font has it
    ImVector<ImWchar> ranges_;                        // glyph ranges the atlas points into
    ContextLink link_;                                // found by display_text through the context
    int build_count_ = 0;
    double last_build_ms_ = 0.0;
};

// Text on its way to a label or button: the button emoji 📋 💾 📂 (above
// U+FFFF, which 16-bit ImGui cannot draw) become the private-use code
// points of their glyphs in the atlas, and so does any other character
// above U+FFFF the current context's FontLibrary has a glyph for. Every
// other byte passes unchanged. For display only: never store the result.
std::string display_text(std::string_view utf8);

// Pushes the regular (proportional) font at `size` points (the nearest
// baked size). Pair with pop_font().
void push_font(float size);
// Pushes the monospace font at the body size. Pair with pop_font().
void push_mono_font();
void pop_font();

}  // namespace kalvo::ui
