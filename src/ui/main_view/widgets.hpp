// Small drawing routines the main-view cards share: colours from the
// palette, headings, labels, frameless text buttons, outlined and
// secondary buttons, the card frame, gaps and vertically centred rows.
// Sizes are in points; font sizes are the toolkit's text size in points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/theme/palette.hpp"

namespace kalvo::ui {

ImU32 colour(Rgb rgb, std::uint8_t alpha = 255);
ImVec4 colour_vec4(Rgb rgb, float alpha = 1.0f);
inline constexpr Rgb kWhite{255, 255, 255};

// The text a label or button actually renders for `text`. Every label the
// routines below draw passes through here, so glyph substitutions (emoji
// drawn from the private-use glyphs of the font atlas) happen in one place.
// The widget log and the tests keep using the original text.
std::string display_label(std::string_view text);

// A label at `size` points in `rgb`.
void label(std::string_view text, float size, Rgb rgb);
// Card heading: 14 points.
void section_heading(std::string_view text, Rgb rgb);
// Frameless text button (no fill, no outline) at `size` points; true when clicked.
bool text_button(std::string_view label, float size, Rgb rgb);
// Transparent fill, 1-point outline and 11-point label in `rgb`, radius 6.
bool outline_button(std::string_view label, Rgb rgb);
// Fill hover_bg, outline border, 12-point label in text_primary, radius 8.
bool secondary_button(std::string_view label, const ThemePalette& theme);

// Any button of the kinds above, described by its look.
struct ButtonLook {
    float font_size = 12.0f;
    Rgb text;
    bool filled = false;   // false: transparent at rest
    Rgb fill;
    bool outlined = false;
    Rgb outline;           // 1 point wide
    float rounding = 6.0f;
};
bool styled_button(std::string_view label, const ButtonLook& look);
// Size the button would take (for right alignment before drawing it).
ImVec2 styled_button_size(std::string_view label, const ButtonLook& look);

ButtonLook text_button_look(float size, Rgb rgb);
ButtonLook outline_button_look(Rgb rgb);
ButtonLook secondary_button_look(const ThemePalette& theme);

// Size of `text` at `size` points, and the height of one text line.
ImVec2 text_size(std::string_view text, float size);
float line_height(float size);

// A framed box: `fill` and a 1-point outline in `outline` on the box's own
// edge pixels, corners rounded by `radius`. The box is snapped to whole
// pixels first so the line covers exactly one row or column of pixels.
void paint_box(ImDrawList* draw, ImVec2 min, ImVec2 max, ImU32 fill, float radius);
void paint_outline(ImDrawList* draw, ImVec2 min, ImVec2 max, ImU32 outline, float radius);

// Card frame: fill card, 1-point border outline, inner margin 16, radius 10.
// Everything drawn between begin_card and end_card is inside it; the card
// is as wide as the content region and as tall as what it holds.
void begin_card(const char* id, const ThemePalette& theme);
void end_card();
inline constexpr float kCardMargin = 16.0f;

// A 1-point horizontal line in the style's separator colour from the
// cursor to the right edge of the content region (inside a card: its inner
// margin), taking no height of its own, like ImGui::Separator, which would
// run on to the window's edge.
void separator_line();

// Extra vertical space of `points` on top of the item spacing.
void gap(float points);

// Places the next item so that an item of `width` ends at the row's right edge.
void align_right(float width);

// One row of items of different heights, each centred vertically in the
// row. Call item() before drawing each item; end() moves below the row.
class CentredRow {
public:
    // `height`: the row's height, at least that of its tallest item.
    explicit CentredRow(float height);
    // Cursor for an item `item_height` tall, after the previous one with the
    // style's item spacing (or `spacing` when >= 0).
    void item(float item_height, float spacing = -1.0f);
    // Cursor for an item `width` wide that ends at the content region's right edge.
    void item_right(float width, float item_height);
    // Cursor at screen x `x`.
    void item_at(float x, float item_height);
    ImVec2 start() const { return start_; }
    float height() const { return height_; }
    void end();

private:
    ImVec2 start_;
    float height_;
    bool first_ = true;
};

}  // namespace kalvo::ui
