// The virtualised result line view. Everything per frame is proportional to
// the number of visible lines; the only pass over the whole list is the
// Ctrl+C copy, which the user asks for.
#include "ui/main_view/result_view.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <imgui_internal.h>

#include "ui/fonts.hpp"
#include "ui/main_view/wheel_routing.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

constexpr float kLineExtra = 4.0f;           // points between the mono text rows
constexpr float kWheelLines = 3.0f;          // lines per wheel notch
constexpr std::size_t kTooltipBytes = 4096;  // longest text a tooltip shows

// What a view keeps between frames. Indices are line numbers.
struct ResultViewState {
    std::uint64_t first_line = 0;   // entry at the top of the view
    std::uint64_t first_row = 0;    // its line shown topmost (entries with line feeds)
    std::uint64_t anchor = 0;       // where the selection started
    std::uint64_t caret = 0;        // where it ends (either side of anchor)
    std::uint64_t selected_of = 0;  // result count the selection was made in; 0 = none
    std::uint64_t scrolled_of = 0;  // result count first_line was scrolled in
    bool focused = false;           // keyboard commands go to the view
};

// Storage keys of one view. ImGuiStorage holds 32-bit ints, so each 64-bit
// line number takes two slots.
struct Keys {
    ImGuiID first_lo, first_hi, anchor_lo, anchor_hi, caret_lo, caret_hi, of_lo, of_hi, focused, row_lo, row_hi,
        scrolled_lo, scrolled_hi;
};

Keys keys_for(const char* str_id) {
    ImGui::PushID(str_id);
    Keys k{ImGui::GetID("first_lo"), ImGui::GetID("first_hi"), ImGui::GetID("anchor_lo"),
           ImGui::GetID("anchor_hi"), ImGui::GetID("caret_lo"),  ImGui::GetID("caret_hi"),
           ImGui::GetID("of_lo"),     ImGui::GetID("of_hi"),     ImGui::GetID("focused"),
           ImGui::GetID("row_lo"),    ImGui::GetID("row_hi"),    ImGui::GetID("scrolled_lo"),
           ImGui::GetID("scrolled_hi")};
    ImGui::PopID();
    return k;
}

std::uint64_t get_u64(const ImGuiStorage& s, ImGuiID lo, ImGuiID hi) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.GetInt(lo))) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.GetInt(hi))) << 32);
}

void set_u64(ImGuiStorage& s, ImGuiID lo, ImGuiID hi, std::uint64_t v) {
    s.SetInt(lo, static_cast<int>(static_cast<std::uint32_t>(v)));
    s.SetInt(hi, static_cast<int>(static_cast<std::uint32_t>(v >> 32)));
}

ResultViewState load(const ImGuiStorage& s, const Keys& k) {
    ResultViewState st;
    st.first_line = get_u64(s, k.first_lo, k.first_hi);
    st.anchor = get_u64(s, k.anchor_lo, k.anchor_hi);
    st.caret = get_u64(s, k.caret_lo, k.caret_hi);
    st.selected_of = get_u64(s, k.of_lo, k.of_hi);
    st.focused = s.GetBool(k.focused);
    st.first_row = get_u64(s, k.row_lo, k.row_hi);
    st.scrolled_of = get_u64(s, k.scrolled_lo, k.scrolled_hi);
    return st;
}

void store(ImGuiStorage& s, const Keys& k, const ResultViewState& st) {
    set_u64(s, k.first_lo, k.first_hi, st.first_line);
    set_u64(s, k.anchor_lo, k.anchor_hi, st.anchor);
    set_u64(s, k.caret_lo, k.caret_hi, st.caret);
    set_u64(s, k.of_lo, k.of_hi, st.selected_of);
    s.SetBool(k.focused, st.focused);
    set_u64(s, k.row_lo, k.row_hi, st.first_row);
    set_u64(s, k.scrolled_lo, k.scrolled_hi, st.scrolled_of);
}

// Lines an entry takes: one more than the line feeds it holds.
std::uint64_t lines_in(std::string_view entry) {
    return 1 + static_cast<std::uint64_t>(std::count(entry.begin(), entry.end(), '\n'));
}

// A place in the list: an entry and one of its lines.
struct Spot {
    std::uint64_t entry = 0;
    std::uint64_t line = 0;
    auto operator<=>(const Spot&) const = default;
};

// The topmost spot that still fills the view with `rows` lines.
Spot last_spot(const ResultList& results, std::uint64_t rows) {
    const std::uint64_t n = results.size();
    if (n == 0) return {};
    std::uint64_t entry = n - 1;
    std::uint64_t taken = lines_in(results[entry]);
    while (taken < rows && entry > 0) taken += lines_in(results[--entry]);
    return taken >= rows ? Spot{entry, taken - rows} : Spot{};
}

// `at` moved by `delta` lines, within [0, max].
Spot moved(const ResultList& results, Spot at, std::int64_t delta, Spot max) {
    if (delta < 0) {
        auto back = static_cast<std::uint64_t>(-delta);
        while (back > at.line && at.entry > 0) {
            back -= at.line + 1;
            at.entry -= 1;
            at.line = lines_in(results[at.entry]) - 1;
        }
        at.line = back > at.line ? 0 : at.line - back;
        return at;
    }
    auto ahead = static_cast<std::uint64_t>(delta);
    while (at < max && ahead > 0) {
        const std::uint64_t left = lines_in(results[at.entry]) - 1 - at.line;
        if (ahead <= left) {
            at.line += ahead;
            ahead = 0;
        } else {
            ahead -= left + 1;
            at = {at.entry + 1, 0};
        }
    }
    return std::min(at, max);
}

// Line `line` of `entry` (counted from 0).
std::string_view line_of(std::string_view entry, std::uint64_t line) {
    std::size_t start = 0;
    for (; line > 0; --line) {
        const std::size_t feed = entry.find('\n', start);
        if (feed == std::string_view::npos) return {};
        start = feed + 1;
    }
    const std::size_t feed = entry.find('\n', start);
    return entry.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
}

// One line drawn in this frame.
struct DrawnLine {
    std::uint64_t entry;
    std::string_view text;
    float y;
};

// At most `limit` bytes of `s`, cut at a character boundary.
std::string_view head(std::string_view s, std::size_t limit) {
    if (s.size() <= limit) return s;
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

bool key_pressed(ImGuiKey_ key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); }

// Where bytes [start, start + length) of `line` are drawn, as x offsets
// from the line's start, for marking a match.
bool match_span(ImFont* font, float size, std::string_view line, std::size_t start, std::size_t length, float& x0,
                float& x1) {
    if (start + length > line.size()) return false;
    const std::string before = display_text(line.substr(0, start));
    const std::string match = display_text(line.substr(start, length));
    x0 = font->CalcTextSizeA(size, FLT_MAX, 0.0f, before.data(), before.data() + before.size()).x;
    x1 = x0 + font->CalcTextSizeA(size, FLT_MAX, 0.0f, match.data(), match.data() + match.size()).x;
    return true;
}

}  // namespace

float result_view_line_height() {
    push_mono_font();
    const float h = std::floor(ImGui::GetFontSize() + kLineExtra);
    pop_font();
    return h;
}

ResultViewAction draw_result_view(const char* str_id, const ResultList& results, float width, float height,
                                  const ThemePalette& theme, const ResultHighlight& highlight) {
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const Keys keys = keys_for(str_id);
    ResultViewState st = load(storage, keys);
    const ImGuiID id = ImGui::GetID(str_id);
    ImGuiIO& io = ImGui::GetIO();
    const ImGuiStyle& style = ImGui::GetStyle();
    ResultViewAction action;

    push_mono_font();
    ImFont* font = ImGui::GetFont();
    const float font_size = ImGui::GetFontSize();
    const float line_h = std::floor(font_size + kLineExtra);

    const std::uint64_t n = results.size();
    const std::uint64_t rows_full = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(height / line_h));
    const Spot max_spot = last_spot(results, rows_full);
    const bool scrollable = max_spot > Spot{};
    const float bar_w = scrollable ? style.ScrollbarSize : 0.0f;

    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImRect whole(pos, ImVec2(pos.x + width, pos.y + height));
    const ImRect text_bb(pos, ImVec2(pos.x + width - bar_w, pos.y + height));
    const ImRect bar_bb(ImVec2(text_bb.Max.x, pos.y), whole.Max);
    ImGui::ItemSize(whole);
    if (!ImGui::ItemAdd(text_bb, id)) {
        pop_font();
        return action;
    }

    // A selection made in another result list means nothing in this one.
    if (st.selected_of != n) st.selected_of = 0;
    // A new run's list is read from its first entry: the old list's scroll
    // position would open it at some line in its middle or at its end. (A
    // run giving the same count keeps the place, as the selection does.)
    if (st.scrolled_of != n) st.first_line = st.first_row = 0;
    st.scrolled_of = n;
    Spot top = std::min(Spot{st.first_line, st.first_row}, max_spot);
    if (n > 0 && top.line >= lines_in(results[top.entry])) top.line = 0;
    if (highlight.reveal && *highlight.reveal < n) {
        // Shown a third of the way down unless it is in view already.
        const Spot target{*highlight.reveal, 0};
        const Spot bottom = moved(results, top, static_cast<std::int64_t>(rows_full) - 1, Spot{n, 0});
        if (target < top || !(target < bottom))
            top = moved(results, target, -static_cast<std::int64_t>(rows_full / 3), max_spot);
    }

    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(text_bb, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);

    // The lines in view, laid out from the top spot.
    auto lay_out = [&] {
        std::vector<DrawnLine> lines;
        const auto rows_drawn = static_cast<std::uint64_t>(std::ceil(height / line_h));
        Spot at = top;
        for (std::uint64_t r = 0; r < rows_drawn && at.entry < n; ++r) {
            const std::string_view entry = results[at.entry];
            lines.push_back({at.entry, line_of(entry, at.line), text_bb.Min.y + static_cast<float>(r) * line_h});
            if (at.line + 1 < lines_in(entry)) at.line += 1;
            else at = {at.entry + 1, 0};
        }
        return lines;
    };
    std::vector<DrawnLine> lines = lay_out();
    auto entry_at = [&](float y) -> std::uint64_t {
        if (lines.empty()) return 0;
        const auto row = static_cast<std::size_t>(std::max(0.0f, y - text_bb.Min.y) / line_h);
        return lines[std::min(row, lines.size() - 1)].entry;
    };

    if (pressed) {
        st.focused = true;
        if (n > 0) {
            const std::uint64_t entry = entry_at(io.MousePos.y);
            if (!(io.KeyShift && st.selected_of == n)) st.anchor = entry;
            st.caret = entry;
            st.selected_of = n;
        }
    } else if (held && n > 0 && st.selected_of == n) {
        // Dragging past an edge scrolls, faster the further out the mouse is.
        if (io.MousePos.y < text_bb.Min.y)
            top = moved(results, top, -1 - static_cast<std::int64_t>((text_bb.Min.y - io.MousePos.y) / line_h), max_spot);
        else if (io.MousePos.y >= text_bb.Max.y)
            top = moved(results, top, 1 + static_cast<std::int64_t>((io.MousePos.y - text_bb.Max.y) / line_h), max_spot);
        lines = lay_out();
        st.caret = entry_at(std::clamp(io.MousePos.y, text_bb.Min.y, text_bb.Max.y - 1.0f));
    }
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !whole.Contains(io.MousePos)) st.focused = false;

    // The wheel over the view scrolls its lines, and only them, while they
    // can move that way; at either end it scrolls the page (wheel_routing).
    if (const float wheel = routed_wheel(id); wheel != 0.0f)
        top = moved(results, top, static_cast<std::int64_t>(std::lround(-wheel * kWheelLines)), max_spot);

    if (st.focused && !io.WantTextInput && n > 0) {
        const auto page = static_cast<std::int64_t>(rows_full);
        if (io.KeyCtrl && key_pressed(ImGuiKey_A)) {
            st.anchor = 0;
            st.caret = n - 1;
            st.selected_of = n;
        }
        if (io.KeyCtrl && key_pressed(ImGuiKey_C) && st.selected_of == n) {
            action.kind = ResultViewAction::Kind::Copy;
            action.begin = std::min(st.anchor, st.caret);
            action.end = std::max(st.anchor, st.caret) + 1;
        }
        if (key_pressed(ImGuiKey_UpArrow)) top = moved(results, top, -1, max_spot);
        if (key_pressed(ImGuiKey_DownArrow)) top = moved(results, top, 1, max_spot);
        if (key_pressed(ImGuiKey_PageUp)) top = moved(results, top, -page, max_spot);
        if (key_pressed(ImGuiKey_PageDown)) top = moved(results, top, page, max_spot);
        if (key_pressed(ImGuiKey_Home)) top = {};
        if (key_pressed(ImGuiKey_End)) top = max_spot;
    }

    if (scrollable) {
        // The bar works in whole entries (64-bit), never in float points.
        ImS64 scroll = static_cast<ImS64>(top.entry);
        ImGui::PushID(str_id);
        const ImGuiID bar_id = ImGui::GetID("scrollbar");
        ImGui::PopID();
        ImGui::ScrollbarEx(bar_bb, bar_id, ImGuiAxis_Y, &scroll, static_cast<ImS64>(rows_full),
                           static_cast<ImS64>(max_spot.entry + rows_full), ImDrawFlags_RoundCornersNone);
        const auto entry = static_cast<std::uint64_t>(std::max<ImS64>(0, scroll));
        if (entry != top.entry) top = std::min(Spot{entry, 0}, max_spot);
        if (ImGui::GetActiveID() == bar_id) st.focused = true;
        log_widget("##result_scrollbar", bar_bb.Min, bar_bb.Max);
    }

    offer_wheel(id, whole, top > Spot{}, top < max_spot);
    lines = lay_out();
    action.first_visible = top.entry;

    // Paint the visible lines only.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(text_bb.Min, text_bb.Max, true);
    const bool has_selection = st.selected_of == n && n > 0;
    const std::uint64_t sel_lo = std::min(st.anchor, st.caret), sel_hi = std::max(st.anchor, st.caret);
    const ImU32 selection_colour = ImGui::GetColorU32(ImGuiCol_TextSelectedBg);
    const ImU32 text_colour = colour(theme.text_primary);
    const ImU32 match_colour = colour(theme.accent, 70);
    const ImU32 current_colour = colour(theme.accent, 150);
    // More bytes than the narrowest glyphs could fill the row with: enough
    // to reach the right edge without walking a very long line.
    const auto draw_bytes = static_cast<std::size_t>(text_bb.GetWidth() / std::max(1.0f, font_size * 0.25f)) * 4 + 16;
    const float text_dy = std::floor((line_h - font_size) * 0.5f);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const DrawnLine& line = lines[r];
        const ImVec2 row_min(text_bb.Min.x, line.y), row_max(text_bb.Max.x, line.y + line_h);
        if (has_selection && line.entry >= sel_lo && line.entry <= sel_hi)
            dl->AddRectFilled(row_min, row_max, selection_colour);
        const std::string_view shown_part = head(line.text, draw_bytes);
        if (!highlight.text.empty()) {
            const bool current = highlight.current && *highlight.current == line.entry;
            for (std::size_t at = shown_part.find(highlight.text); at != std::string_view::npos;
                 at = shown_part.find(highlight.text, at + highlight.text.size())) {
                float x0 = 0.0f, x1 = 0.0f;
                if (!match_span(font, font_size, shown_part, at, highlight.text.size(), x0, x1)) break;
                dl->AddRectFilled(ImVec2(row_min.x + x0, row_min.y), ImVec2(row_min.x + x1, row_max.y),
                                  current ? current_colour : match_colour, 2.0f);
            }
        }
        const std::string shown = display_text(shown_part);
        dl->AddText(font, font_size, ImVec2(row_min.x, line.y + text_dy), text_colour, shown.data(),
                    shown.data() + shown.size());
        // One log item per entry, over all of its lines in view.
        if (r + 1 == lines.size() || lines[r + 1].entry != line.entry) {
            std::size_t first = r;
            while (first > 0 && lines[first - 1].entry == line.entry) --first;
            log_widget(results[line.entry], ImVec2(text_bb.Min.x, lines[first].y), row_max);
        }
    }
    dl->PopClipRect();

    // An entry cut at the right edge can be read whole by hovering it: the
    // tooltip wraps it at a readable width.
    if (hovered && !held && n > 0 && text_bb.Contains(io.MousePos) && !lines.empty()) {
        const std::string_view entry = head(results[entry_at(io.MousePos.y)], kTooltipBytes);
        bool cut = false;
        for (std::size_t start = 0; start <= entry.size() && !cut;) {
            std::size_t feed = entry.find('\n', start);
            if (feed == std::string_view::npos) feed = entry.size();
            const std::string part = display_text(entry.substr(start, feed - start));
            cut = ImGui::CalcTextSize(part.data(), part.data() + part.size()).x > text_bb.GetWidth();
            start = feed + 1;
        }
        if (cut) {
            const float wrap = std::max(240.0f, std::min(text_bb.GetWidth(), io.DisplaySize.x * 0.8f));
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(ImGui::GetCursorPos().x + wrap);
            const std::string shown = display_text(entry);
            note_drawn_text(shown);
            ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
            log_widget("##result_tooltip", ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
    }

    st.first_line = top.entry;
    st.first_row = top.line;
    pop_font();
    store(storage, keys, st);
    return action;
}

}  // namespace kalvo::ui
