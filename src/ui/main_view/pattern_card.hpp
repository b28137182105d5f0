// Card 2: the pattern editor (the content inside its card frame). One row
// per pattern with a group selector per position, the expected counts and
// the total. Edits go to the edit layer; removals are carried out after the
// list that shows them is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "core/combinator/group_text_counts.hpp"
#include "ui/main_view/workspace_edits.hpp"
#include "ui/theme/palette.hpp"
#include "ui/main_view/selector_sizes.hpp"

namespace kalvo::ui {

// `counts` keeps the group texts' counts from frame to frame (null:
// counted afresh), `sizes` the selector sizes (null: measured afresh).
void draw_pattern_card(WorkspaceEdits edits, const ThemePalette& theme, GroupTextCounts* counts = nullptr,
                       SelectorSizes* sizes = nullptr);

// Fill of every second pattern row: `input_bg` at 30 % strength, scaled in
// linear light as a premultiplied colour and handed to ImGui (which blends
// with straight alpha) as straight RGB with alpha 77. Channels that the
// premultiplied value pushes above full strength saturate at 255.
struct StripeColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const StripeColour&, const StripeColour&) = default;
};
StripeColour pattern_stripe_colour(Rgb input_bg);

}  // namespace kalvo::ui
