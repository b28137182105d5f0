// Fonts of the window. Each size the program draws at is baked at that size
// so text is crisp; the atlas holds the fixed interface texts' characters
// plus whatever characters the user's text brings, and grows between frames
// when new characters appear (baking every Hangul syllable at every size
// would delay the first frame by seconds).
#pragma once

#include <string_view>

#include <imgui.h>

namespace kalvo {
struct CombinatorApp;
}

namespace kalvo::ui {

class FontLibrary {
public:
    // Finds the fonts (Korean UI font, symbol fallback, emoji glyphs) and
    // builds the first atlas into io.Fonts. Missing fonts: the default font.
    void initialise(ImGuiIO& io);
    // Characters that must be drawable from the next rebuild on.
    void note_text(std::string_view utf8);
    // Everything the app's own state can show (workspace texts, status, settings).
    void note_app_text(const CombinatorApp& app);
    // Between frames: rebuilds io.Fonts if noted characters are missing.
    // True when the atlas texture changed and must be uploaded again.
    bool rebuild_if_needed(ImGuiIO& io);
};

// Pushes the regular (proportional) font at `size` points. Pair with pop_font().
void push_font(float size);
// Pushes the monospace font at the body size. Pair with pop_font().
void push_mono_font();
void pop_font();

}  // namespace kalvo::ui
