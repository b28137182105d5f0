// Card 2: the pattern editor (the content inside its card frame). One row
// per pattern with a group selector per position, the expected counts and
// the total. Edits go straight into the workspace's patterns; removals are
// carried out after the list that shows them is drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_pattern_card(Workspace& workspace, const ThemePalette& theme);

// The card's counts, from the keyword count of each group (parse_keywords
// once per group and frame; expected_count would parse a group again for
// every position naming it, which costs milliseconds per frame with large
// groups). Same rule as expected_count: the product over the positions whose
// group exists and has keywords, 0 when none has; saturates at UINT64_MAX.
std::vector<std::uint64_t> keyword_counts(const std::vector<GroupData>& groups);
std::uint64_t pattern_expected_count(const std::vector<std::uint64_t>& keyword_counts, const Pattern& pattern);
std::uint64_t total_expected_count(const std::vector<std::uint64_t>& keyword_counts,
                                   const std::vector<Pattern>& patterns);

// Fill of every second pattern row: `input_bg` at 30 % strength, scaled in
// linear light as a premultiplied colour and handed to ImGui (which blends
// with straight alpha) as straight RGB with alpha 77. Channels that the
// premultiplied value pushes above full strength saturate at 255.
struct StripeColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const StripeColour&, const StripeColour&) = default;
};
StripeColour pattern_stripe_colour(Rgb input_bg);

// `c` with all channels scaled by `factor` in linear light, as a
// premultiplied colour (the alpha, 255 x factor, is implied).
Rgb scale_in_linear_light(Rgb c, float factor);

}  // namespace kalvo::ui
