// Placeholder composition handling.
#include "ui/ime.hpp"

namespace kalvo::ui {

bool ImeComposition::handle_event(const SDL_Event&) { return false; }
void ImeComposition::draw_and_place() {}

}  // namespace kalvo::ui
