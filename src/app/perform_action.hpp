// Carrying out one action of the action table: the shortcut step and the
// buttons call this same code, so a shortcut and its button cannot drift
// apart.
#pragma once

#include "app/actions.hpp"
#include "app/combinator_app.hpp"

namespace kalvo {

void perform_action(CombinatorApp& app, ActionId action);

}  // namespace kalvo
