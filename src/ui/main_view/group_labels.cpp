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
#include <cfloat>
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

namespace {

// The width of `text` in `font` at `size` before the toolkit rounds it: a
// sum of advances, taken straight from the font's table for printable
// ASCII (about a tenth of the cost of measuring; a million names are
// walked when a list opens), by the font's own measure otherwise.
float unrounded_width(const ImFont& font, float size, std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= kFirstPlain && c <= kLastPlain; });
    if (!plain) return font.CalcTextSizeA(size, FLT_MAX, -1.0f, text.data(), text.data() + text.size()).x;
    const float scale = size / font.FontSize;
    float width = 0.0f;
    for (const char c : text) {
        const int code = static_cast<unsigned char>(c);
        width += (code < font.IndexAdvanceX.Size ? font.IndexAdvanceX[code] : font.FallbackAdvanceX) * scale;
    }
    return width;
}

}  // namespace

float GroupLabels::widest_label(const SelectorSizes::CardKey& key) {
    const ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    SelectorSizes::ListWidth& kept = sizes_.list_width;
    if (kept.widest >= 0.0f && kept.key == key && kept.font == font && kept.font_size == size) return kept.widest;
    // The label of the most width before rounding is the widest after it;
    // only that one is measured as the toolkit measures.
    const float unnamed_rest = unrounded_width(*font, size, fill_template(txt::kGroupName, {""}));
    float most = -1.0f;
    std::size_t widest = 0;
    char digits[24];
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const std::string& name = groups_[g].name;
        float width = 0.0f;
        if (name.empty()) {
            const char* end = std::to_chars(std::begin(digits), std::end(digits), g + 1).ptr;
            width = unnamed_rest + unrounded_width(*font, size, {digits, end});
        } else {
            width = unrounded_width(*font, size, name);
        }
        if (width > most) most = width, widest = g;
    }
    const float measured = groups_.empty() ? 0.0f : ImGui::CalcTextSize(label(widest).c_str()).x;
    kept = {key, font, size, measured};
    return measured;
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
