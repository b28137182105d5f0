// Input-method composition (Hangul typed through ibus/fcitx). ImGui 1.86
// ignores SDL's text-editing events, so the syllable under composition is
// kept here, drawn at the text cursor, and SDL is told where the cursor is
// so the input method's candidate window follows it.
#pragma once

#include <optional>
#include <string>

union SDL_Event;

namespace kalvo::ui {

// Where the composition was drawn, in window points (SDL's text-input rectangle).
struct ImeRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ImeRect&) const = default;
};

class ImeComposition {
public:
    // True when the event was a composition event and was consumed.
    // SDL_TEXTINPUT (the committed text) clears the pre-edit but is not
    // consumed: the ImGui backend must still insert it. An
    // SDL_TEXTEDITING_EXT event's text stays owned by the caller, who frees
    // it with SDL_free after this call as SDL asks.
    bool handle_event(const SDL_Event& event);
    // After the frame's widgets, before ImGui::Render: draws the pre-edit
    // text over the active text field at its cursor (foreground layer,
    // underlined) and updates SDL's text-input rectangle.
    void draw_and_place();
    const std::string& preedit() const { return preedit_; }
    // The rectangle last handed to SDL; none before any composition was placed.
    const std::optional<ImeRect>& placed() const { return placed_; }

private:
    std::string preedit_;
    std::optional<ImeRect> placed_;
};

// Text fields call this right after their widget: while the field is
// active, its font is remembered for the composition overlay.
void remember_active_field_font();

}  // namespace kalvo::ui
