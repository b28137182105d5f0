// Input-method composition (Hangul typed through ibus/fcitx). ImGui 1.86
// ignores SDL's text-editing events, so the syllable under composition is
// kept here, drawn at the text cursor, and SDL is told where the cursor is
// so the input method's candidate window follows it.
#pragma once

#include <string>

union SDL_Event;

namespace kalvo::ui {

class ImeComposition {
public:
    // True when the event was a composition event and was consumed.
    bool handle_event(const SDL_Event& event);
    // After the frame's widgets: draws the pre-edit text over the active
    // text field at its cursor and updates SDL's text-input rectangle.
    void draw_and_place();
    const std::string& preedit() const { return preedit_; }

private:
    std::string preedit_;
};

}  // namespace kalvo::ui
