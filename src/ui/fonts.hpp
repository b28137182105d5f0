// Text sizes. Each size the program draws at is baked at that size, so
// text is crisp; drawing code asks for a size and gets the matching font.
#pragma once

namespace kalvo::ui {

// Pushes the regular (proportional) font at `size` points. Pair with pop_font().
void push_font(float size);
// Pushes the monospace font at the body size. Pair with pop_font().
void push_mono_font();
void pop_font();

}  // namespace kalvo::ui
