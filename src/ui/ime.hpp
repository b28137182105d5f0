// Input-method composition (Hangul typed through ibus/fcitx). ImGui 1.86
// ignores SDL's text-editing events, so the syllable under composition is
// kept here, drawn at the text cursor, and SDL is told where the cursor is
// so the input method's candidate window follows it.
#pragma once

#include <optional>
#include <string>

#include "ui/context_link.hpp"

union SDL_Event;
struct ImGuiContext;

namespace kalvo::ui {

// Where the composition was drawn, in window points (SDL's text-input rectangle).
struct ImeRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ImeRect&) const = default;
};

class ImeComposition {
public:
    ImeComposition() = default;
    ImeComposition(const ImeComposition&) = delete;
    ImeComposition& operator=(const ImeComposition&) = delete;

    // True when the event was consumed: the ImGui backend must not see it.
    // Composition events are consumed. SDL_TEXTINPUT (the committed text)
    // clears the pre-edit and goes on to the backend, except text holding
    // characters above U+FFFF (an emoji picked in the input method), which
    // 16-bit ImGui would turn into U+FFFD: that is kept here for the active
    // text field to insert in the next frame. Call with the ImGui context
    // current. An SDL_TEXTEDITING_EXT event's text stays owned by the
    // caller, who frees it with SDL_free after this call as SDL asks.
    bool handle_event(const SDL_Event& event);
    // After the frame's widgets, before ImGui::Render: draws the pre-edit
    // text over the active text field at its cursor (foreground layer,
    // underlined) and updates SDL's text-input rectangle. Typed text no
    // field took in this frame is dropped, as ImGui drops keys without focus.
    void draw_and_place();
    const std::string& preedit() const { return preedit_; }
    // The rectangle last handed to SDL; none before any composition was placed.
    const std::optional<ImeRect>& placed() const { return placed_; }

    // Committed text waiting for the active field (see handle_event); empty
    // afterwards. Text fields call this through of_current_context().
    std::string take_typed();
    // The composition that handled events for the current ImGui context, or null.
    static ImeComposition* of_current_context();

private:
    void register_with_context();

    std::string preedit_;
    std::string typed_;
    std::optional<ImeRect> placed_;
    ContextLink link_;  // found by the text fields through the context
};

// Text fields call this right after their widget, with their own colours
// still pushed: while the field is active, its font and fill are remembered
// for the composition overlay.
void remember_active_field_font();

}  // namespace kalvo::ui
