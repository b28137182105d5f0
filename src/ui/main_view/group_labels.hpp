// The texts of the pattern card's group selectors and their sizes. A
// workspace may hold a million groups, all of them in one pattern, while a
// frame shows a few selectors: texts are made only for what is drawn, and
// a selector's size comes without a text being made when its name surely
// fits the selector's least width.
#pragma once

#include <algorithm>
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
    SelectorSize selector_size(std::size_t g) {
        return has_least_width(g) ? least_size() : measured_size(std::min(g, groups_.size()));
    }
    // True when that selector surely has the least width and a text of one
    // line: a short name of printable ASCII characters, "그룹 N" or "?".
    bool has_least_width(std::size_t g) const {
        if (g >= groups_.size()) return unknown_fits_;
        const std::string& name = groups_[g].name;
        return name.empty() ? number_fits(g + 1) : fits(name, named_room_);
    }
    SelectorSize least_size() const { return {kSelectorMinWidth, sizes_.plain.text_height}; }
    // The width of the widest label(), in the current font, as the toolkit
    // measures it: kept in the sizes while `key` and the font stay.
    float widest_label(const SelectorSizes::CardKey& key);

private:
    // Room for a name's characters beside the rest of a selector text.
    struct Room {
        std::uint32_t room = 0;      // 1/256 points
        std::size_t most_chars = 0;  // that may fit in it
    };
    // Whether `chars` surely fit in `room`.
    bool fits(std::string_view chars, Room room) const {
        if (chars.size() > room.most_chars) return false;
        std::uint64_t used = 0;  // no overflow: a few thousand characters at most
        for (const char c : chars) used += sizes_.plain.advance[static_cast<unsigned char>(c)];
        return used <= room.room;
    }
    Room room_beside(float rest) const;
    bool number_fits(std::size_t number) const;
    // Of a selector that may be wider: its text measured, kept in the
    // group's entry (`slot`: the group, or groups_.size() for every
    // unknown index), its name checked once a frame and its text measured
    // again when the name changed.
    SelectorSize measured_size(std::size_t slot);

    const std::vector<GroupData>& groups_;
    SelectorSizes& sizes_;
    ImVec2 pad_;
    Room named_room_, unnamed_room_;  // for the name's characters
    bool unknown_fits_ = false;
    std::vector<bool> checked_;  // entries whose name this frame has checked; made on first use
};

}  // namespace kalvo::ui
