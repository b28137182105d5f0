// Selector texts and sizes of the pattern card; see group_labels.hpp.
//
// A selector is at least kSelectorMinWidth wide, and most names are short:
// "g17", "A", "그룹 3". The toolkit measures a text as the sum of its
// characters' advances (no kerning), rounded up to whole points by less
// than one; so a name of printable ASCII characters whose advances' upper
// bounds add up to what the least width leaves beside the rest of the
// selector text gives a selector of exactly the least width. Such a name
// is sized from a table of the printable characters' bounds, with no text
// made and nothing kept per group.
#include "ui/main_view/group_labels.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "core/text_template.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

namespace {

namespace txt = kalvo::ui::text;

// The unknown entry takes the place of a removed last group: its hash
// must differ from any name's, the empty one included.
constexpr std::uint64_t kUnknownHash = 0x9e3779b97f4a7c15;
constexpr char kFirstPlain = ' ', kLastPlain = '~';

SelectorSizes::PlainNames measure_plain_names() {
    SelectorSizes::PlainNames plain;
    plain.measured = true;
    // A character repeated 16 times measures at most 16 advances and
    // less than one point of rounding: its advance is bounded within
    // 1/16 point. 1/256 point more covers the float sums.
    constexpr int kRepeat = 16;
    plain.advance.fill(SelectorSizes::PlainNames::kNotPlain);
    plain.least_advance = SelectorSizes::PlainNames::kNotPlain;
    for (char c = kFirstPlain; c <= kLastPlain; ++c) {
        const float width = text_size(std::string(kRepeat, c), kSelectorSize).x;
        const auto bound = static_cast<std::uint32_t>(std::ceil((width + 0.05f) / kRepeat * 256.0f)) + 1;
        plain.advance[static_cast<unsigned char>(c)] = bound;
        plain.least_advance = std::min(plain.least_advance, bound);
    }
    const ImVec2 named = text_size(fill_template(txt::kSelector, {""}), kSelectorSize);
    plain.named_rest = named.x;
    plain.unnamed_rest =
        text_size(fill_template(txt::kSelector, {fill_template(txt::kGroupName, {""})}), kSelectorSize).x;
    plain.text_height = named.y;  // of any text of one line
    return plain;
}

}  // namespace

// Room for a name's characters beside `rest` (measured, so less than one
// point short of its sum) and the rounding of the whole text, with a
// quarter point to spare.
GroupLabels::Room GroupLabels::room_beside(float rest) const {
    const float points = kSelectorMinWidth - 2.0f * pad_.x - rest - 1.25f;
    const std::uint32_t room = points > 0.0f ? static_cast<std::uint32_t>(points * 256.0f) : 0;
    return {room, room / sizes_.plain.least_advance};
}

std::uint64_t font_state() {
    std::uint64_t state = reinterpret_cast<std::uintptr_t>(ImGui::GetFont());
    state = state * 31 + static_cast<std::uint64_t>(ImGui::GetFontSize() * 64.0f);
    if (const FontLibrary* library = FontLibrary::of_current_context()) {
        state = state * 31 + static_cast<std::uint64_t>(library->build_count());
        state = state * 31 + static_cast<std::uint64_t>(library->glyphs_added());
    }
    return state;
}

GroupLabels::GroupLabels(const std::vector<GroupData>& groups, SelectorSizes& sizes)
    : groups_(groups), sizes_(sizes), pad_(ImGui::GetStyle().FramePadding) {
    const std::uint64_t state = font_state();
    if (sizes_.font_state != state || !sizes_.plain.measured) {
        sizes_.entries.clear();
        sizes_.plain = measure_plain_names();
        sizes_.font_state = state;
    }
    named_room_ = room_beside(sizes_.plain.named_rest);
    unnamed_room_ = room_beside(sizes_.plain.unnamed_rest);
    unknown_fits_ = fits(txt::kUnknownGroup, named_room_);
}

std::string GroupLabels::label(std::size_t g) const {
    return groups_[g].name.empty() ? fill_template(txt::kGroupName, {std::to_string(g + 1)}) : groups_[g].name;
}

std::string GroupLabels::selector_text(std::size_t g) const {
    return fill_template(txt::kSelector, {g < groups_.size() ? label(g) : std::string(txt::kUnknownGroup)});
}

bool GroupLabels::number_fits(std::size_t number) const {
    char digits[24];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    return fits({digits, end}, unnamed_room_);
}

SelectorSize GroupLabels::measured_size(std::size_t slot) {
    if (checked_.empty()) {
        checked_.assign(groups_.size() + 1, false);
        sizes_.entries.resize(groups_.size() + 1);
    }
    SelectorSizes::Entry& entry = sizes_.entries[slot];
    if (!checked_[slot]) {
        checked_[slot] = true;
        const bool known = slot < groups_.size();
        const std::uint64_t hash = known ? std::hash<std::string_view>{}(groups_[slot].name) : kUnknownHash;
        if (entry.width < 0.0f || entry.name_hash != hash) {
            const ImVec2 size = text_size(selector_text(slot), kSelectorSize);
            entry = {hash, size.x, size.y};
        }
    }
    return {std::max(kSelectorMinWidth, entry.width + 2.0f * pad_.x), entry.height};
}

}  // namespace kalvo::ui
