// Editable text fields bound to std::string. Every user text goes through
// these, never through ImGui::InputText directly: they keep characters the
// 16-bit toolkit cannot hold byte for byte (see text_field.cpp).
#pragma once

#include <optional>
#include <string>

#include <imgui.h>

#include "ui/theme/palette.hpp"

namespace kalvo::ui {

// Every field is filled with the palette's input_bg and shows a 1-point
// accent outline while the pointer is over it or it has the keyboard.

// Single-line field of `width` points (<= 0: the rest of the row), with a
// 1-point border outline at rest; `hint` shown while empty. True in the
// frame the text changed.
bool input_text(const char* id, std::string& text, const ThemePalette& theme, const char* hint = nullptr,
                float width = 0.0f, ImGuiInputTextFlags flags = 0);

// Single-line field without a frame at rest (no fill, no outline), for text
// that reads as a label until it is edited.
bool input_text_frameless(const char* id, std::string& text, const ThemePalette& theme, float width);

// Multi-line field without an outline of its own: it sits in a frame the
// caller draws, whose outline follows field_outline() after this call.
// `hint` (may hold line feeds) is shown while the text is empty.
bool input_text_multiline(const char* id, std::string& text, const ThemePalette& theme, ImVec2 size,
                          const char* hint = nullptr, ImGuiInputTextFlags flags = 0);

// Outline colour for the field drawn last: accent while hovered or being
// edited, else border.
ImU32 field_outline(const ThemePalette& theme);

}  // namespace kalvo::ui
