// Composition overlay for input methods. The cursor of the active field is
// read from ImGui's own record of it (the position 1.86 reports to the
// platform IME hook, ImeSetInputScreenPosFn); the backend's hook, if any,
// is left in place untouched.
#include "ui/ime.hpp"

#include <SDL.h>
#include <utility>
#include <imgui.h>
#include <imgui_internal.h>

namespace kalvo::ui {
namespace {

ImGuiID font_key() { return ImHashStr("kalvo.ime.active_font"); }
ImGuiID frame_key() { return ImHashStr("kalvo.ime.active_font_frame"); }
ImGuiID fill_key() { return ImHashStr("kalvo.ime.active_field_fill"); }

// The font the active field was drawn with in this frame. A pointer from an
// earlier frame may name a font an atlas rebuild has since freed.
ImFont* active_field_font(const ImGuiContext& g) {
    if (g.ActiveIdWindow == nullptr) return nullptr;
    ImGuiStorage& storage = g.ActiveIdWindow->RootWindow->StateStorage;
    if (storage.GetInt(frame_key(), -1) != g.FrameCount) return nullptr;
    return static_cast<ImFont*>(storage.GetVoidPtr(font_key()));
}

// The background behind the pre-edit text: the active field's own fill, or
// the style's field fill where the field has none.
ImU32 active_field_fill(const ImGuiContext& g) {
    ImU32 fill = 0;
    if (active_field_font(g) != nullptr)
        fill = static_cast<ImU32>(g.ActiveIdWindow->RootWindow->StateStorage.GetInt(fill_key(), 0));
    return (fill & IM_COL32_A_MASK) == IM_COL32_A_MASK ? fill : ImGui::GetColorU32(ImGuiCol_FrameBg, 1.0f);
}

// Owner tag of the context hook through which text fields find the composition.
constexpr ImGuiID kHookOwner = 0x6B696D65;

bool has_astral(const char* text) {
    for (const char* p = text; *p != '\0'; ++p)
        if ((static_cast<unsigned char>(*p) & 0xF8) == 0xF0) return true;
    return false;
}

}  // namespace

void ImeComposition::register_with_context() { link_.attach(this, kHookOwner); }

ImeComposition* ImeComposition::of_current_context() {
    return static_cast<ImeComposition*>(ContextLink::find(kHookOwner));
}

std::string ImeComposition::take_typed() { return std::exchange(typed_, std::string()); }

void remember_active_field_font() {
    if (!ImGui::IsItemActive()) return;
    ImGuiStorage& storage = ImGui::GetCurrentWindow()->RootWindow->StateStorage;
    storage.SetVoidPtr(font_key(), ImGui::GetFont());
    storage.SetInt(frame_key(), ImGui::GetFrameCount());
    storage.SetInt(fill_key(), static_cast<int>(ImGui::GetColorU32(ImGuiCol_FrameBg)));
}

bool ImeComposition::handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_TEXTEDITING:
            preedit_ = event.edit.text;
            return true;
        case SDL_TEXTEDITING_EXT:
            preedit_ = event.editExt.text != nullptr ? event.editExt.text : "";
            return true;
        case SDL_TEXTINPUT:
            preedit_.clear();
            if (!has_astral(event.text.text)) return false;
            register_with_context();
            if (!link_.attached()) return false;
            typed_ += event.text.text;
            return true;
        default:
            return false;
    }
}

void ImeComposition::draw_and_place() {
    typed_.clear();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // The toolkit's fields, and the program's own editors, which remember
    // their font while active (remember_active_field_font).
    bool field_active = g.ActiveId != 0 && (g.ActiveId == g.InputTextState.ID || active_field_font(g) != nullptr);
    if (!field_active || g.PlatformImePos.x == FLT_MAX) return;
    ImFont* font = active_field_font(g);
    if (font == nullptr) font = ImGui::GetFont();
    // The font's size in points (on a scaled display FontSize is pixels).
    const float size_points = font->FontSize * font->Scale * ImGui::GetIO().FontGlobalScale;
    float line_height = size_points;
    // ImGui reports the cursor one point to the left (so a Windows IME
    // covers it) at the top of the cursor's line.
    ImVec2 pos(g.PlatformImePos.x + 1.0f, g.PlatformImePos.y);
    ImVec2 size(0.0f, line_height);
    if (!preedit_.empty()) {
        size = font->CalcTextSizeA(size_points, FLT_MAX, 0.0f, preedit_.c_str());
        ImDrawList* draw = ImGui::GetForegroundDrawList();
        ImVec2 max(pos.x + size.x, pos.y + line_height);
        draw->AddRectFilled(pos, max, active_field_fill(g));
        draw->AddText(font, size_points, pos, ImGui::GetColorU32(ImGuiCol_Text), preedit_.c_str());
        draw->AddLine(ImVec2(pos.x, max.y - 1.0f), ImVec2(max.x, max.y - 1.0f), ImGui::GetColorU32(ImGuiCol_Text));
    }
    ImeRect rect{static_cast<int>(pos.x), static_cast<int>(pos.y), static_cast<int>(size.x + 0.5f),
                 static_cast<int>(line_height + 0.5f)};
    if (placed_ != rect) {
        SDL_Rect sdl{rect.x, rect.y, rect.w, rect.h};
        SDL_SetTextInputRect(&sdl);
        placed_ = rect;
    }
}

}  // namespace kalvo::ui
