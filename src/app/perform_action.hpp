// Carrying out one action of the action table: the shortcut step and the
// buttons' requests reach this same code, so a shortcut and its button
// cannot drift apart.
#pragma once

#include "app/actions.hpp"
#include "app/combinator_app.hpp"

namespace kalvo {

void perform_action(CombinatorApp& app, ActionId action);
void perform_request(CombinatorApp& app, ActionRequest request);

// After the views have drawn: what they asked for (app.action_requests),
// in order. Requests made meanwhile wait for the next call.
void carry_out_requests(CombinatorApp& app);

}  // namespace kalvo
