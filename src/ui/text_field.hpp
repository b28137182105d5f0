// Editable text fields bound to std::string. Every user text goes through
// these, never through ImGui::InputText directly: they keep characters the
// 16-bit toolkit cannot hold byte for byte (see text_field.cpp).
#pragma once

#include <string>

#include <imgui.h>

namespace kalvo::ui {

// Single-line field of `width` points (<= 0: the rest of the row); `hint`
// shown while empty. True in the frame the text changed.
bool input_text(const char* id, std::string& text, const char* hint = nullptr, float width = 0.0f,
                ImGuiInputTextFlags flags = 0);

// Multi-line field; `hint` (may hold line feeds) is shown while the text is empty.
bool input_text_multiline(const char* id, std::string& text, ImVec2 size, const char* hint = nullptr,
                          ImGuiInputTextFlags flags = 0);

}  // namespace kalvo::ui
