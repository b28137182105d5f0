// The texts of the pattern card's group selectors and their sizes. A
// workspace may hold a million groups, all of them in one pattern, while a
// frame shows a few selectors: texts are made only for what is drawn, and
// a selector's size comes without a text being made when its name surely
// fits the selector's least width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "core/combinator/workspace.hpp"
#include "ui/main_view/selector_sizes.hpp"

namespace kalvo::ui {

inline constexpr float kSelectorSize = 11.0f;  // points, of a selector's text
inline constexpr float kSelectorMinWidth = 85.0f;

// What the selector sizes are measured with: the font and size in use,
// and the glyphs the atlas holds (a text measured before its glyphs were
// added measures differently after).
std::uint64_t font_state();

struct SelectorSize {
    float width = 0.0f;        // of the framed selector, at least kSelectorMinWidth
    float text_height = 0.0f;  // of its text
};

// Names of the groups on selectors and in the lists (unnamed groups by
// position), made when asked for.
class GroupLabels {
public:
    GroupLabels(const std::vector<GroupData>& groups, SelectorSizes& sizes);
    std::size_t size() const { return groups_.size(); }
    std::string label(std::size_t g) const;
    // The text of a selector showing g ("?" for an index past the groups).
    std::string selector_text(std::size_t g) const;
    // The size of that selector in the style's frame padding.
    SelectorSize selector_size(std::size_t g);

private:
    // True when the selector text of `slot` (a group, or groups_.size()
    // for every unknown index) is surely no wider than the least width
    // leaves for it.
    bool fits_least_width(std::size_t slot) const;
    bool fits(std::string_view chars, std::uint32_t room) const;
    // The text's measure kept in the group's entry; its name checked once
    // a frame, its text measured again when the name changed.
    ImVec2 measured_text_size(std::size_t slot);

    const std::vector<GroupData>& groups_;
    SelectorSizes& sizes_;
    ImVec2 pad_;
    std::uint32_t named_room_ = 0, unnamed_room_ = 0;  // for the name's characters, 1/256 points
    std::vector<bool> checked_;  // entries whose name this frame has checked; made on first use
};

}  // namespace kalvo::ui
