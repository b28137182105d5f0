// The virtualised result line view. Everything per frame is proportional to
// the number of visible lines; the only pass over the whole list is the
// Ctrl+C copy, which the user asks for.
#include "ui/main_view/result_view.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <string_view>

#include <imgui_internal.h>

#include "ui/fonts.hpp"
#include "ui/main_view/wheel_routing.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

constexpr float kLineExtra = 4.0f;           // points between the mono text rows
constexpr float kWheelLines = 3.0f;          // lines per wheel notch
constexpr std::size_t kTooltipBytes = 1024;  // longest text a tooltip shows

// What a view keeps between frames. Indices are line numbers.
struct ResultViewState {
    std::uint64_t first_line = 0;   // topmost visible line
    std::uint64_t anchor = 0;       // where the selection started
    std::uint64_t caret = 0;        // where it ends (either side of anchor)
    std::uint64_t selected_of = 0;  // result count the selection was made in; 0 = none
    bool focused = false;           // keyboard commands go to the view
};

// Storage keys of one view. ImGuiStorage holds 32-bit ints, so each 64-bit
// line number takes two slots.
struct Keys {
    ImGuiID first_lo, first_hi, anchor_lo, anchor_hi, caret_lo, caret_hi, of_lo, of_hi, focused;
};

Keys keys_for(const char* str_id) {
    ImGui::PushID(str_id);
    Keys k{ImGui::GetID("first_lo"), ImGui::GetID("first_hi"), ImGui::GetID("anchor_lo"),
           ImGui::GetID("anchor_hi"), ImGui::GetID("caret_lo"),  ImGui::GetID("caret_hi"),
           ImGui::GetID("of_lo"),     ImGui::GetID("of_hi"),     ImGui::GetID("focused")};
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
    return st;
}

void store(ImGuiStorage& s, const Keys& k, const ResultViewState& st) {
    set_u64(s, k.first_lo, k.first_hi, st.first_line);
    set_u64(s, k.anchor_lo, k.anchor_hi, st.anchor);
    set_u64(s, k.caret_lo, k.caret_hi, st.caret);
    set_u64(s, k.of_lo, k.of_hi, st.selected_of);
    s.SetBool(k.focused, st.focused);
}

// Moves `line` by `delta` lines within [0, max].
std::uint64_t moved(std::uint64_t line, std::int64_t delta, std::uint64_t max) {
    if (delta < 0) {
        const auto back = static_cast<std::uint64_t>(-delta);
        return line > back ? line - back : 0;
    }
    return std::min(max, line + static_cast<std::uint64_t>(delta));
}

// At most `limit` bytes of `s`, cut at a character boundary.
std::string_view head(std::string_view s, std::size_t limit) {
    if (s.size() <= limit) return s;
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

bool key_pressed(ImGuiKey_ key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), true); }

// Joins lines [lo, hi] with LF and puts them on the clipboard.
ResultViewEvent copy_lines(const ResultList& results, std::uint64_t lo, std::uint64_t hi) {
    try {
        std::size_t total = 0;
        for (std::uint64_t i = lo; i <= hi; ++i) total += results[i].size() + 1;
        std::string text;
        text.reserve(total);
        for (std::uint64_t i = lo; i <= hi; ++i) {
            if (i > lo) text += '\n';
            text += results[i];
        }
        ImGui::SetClipboardText(text.c_str());
        return ResultViewEvent::Copied;
    } catch (const std::bad_alloc&) {
        return ResultViewEvent::CopyFailed;
    }
}

}  // namespace

float result_view_line_height() {
    push_mono_font();
    const float h = std::floor(ImGui::GetFontSize() + kLineExtra);
    pop_font();
    return h;
}

ResultViewEvent draw_result_view(const char* str_id, const ResultList& results, float width, float height,
                                 const ThemePalette& theme) {
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const Keys keys = keys_for(str_id);
    ResultViewState st = load(storage, keys);
    const ImGuiID id = ImGui::GetID(str_id);
    ImGuiIO& io = ImGui::GetIO();
    const ImGuiStyle& style = ImGui::GetStyle();
    ResultViewEvent event = ResultViewEvent::None;

    push_mono_font();
    ImFont* font = ImGui::GetFont();
    const float font_size = ImGui::GetFontSize();
    const float line_h = std::floor(font_size + kLineExtra);

    const std::uint64_t n = results.size();
    const std::uint64_t rows_full = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(height / line_h));
    const bool scrollable = n > rows_full;
    const std::uint64_t max_first = scrollable ? n - rows_full : 0;
    const float bar_w = scrollable ? style.ScrollbarSize : 0.0f;

    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImRect whole(pos, ImVec2(pos.x + width, pos.y + height));
    const ImRect text_bb(pos, ImVec2(pos.x + width - bar_w, pos.y + height));
    const ImRect bar_bb(ImVec2(text_bb.Max.x, pos.y), whole.Max);
    ImGui::ItemSize(whole);
    if (!ImGui::ItemAdd(text_bb, id)) {
        pop_font();
        return event;
    }

    // A selection made in another result list means nothing in this one.
    if (st.selected_of != n) st.selected_of = 0;
    st.first_line = std::min(st.first_line, max_first);

    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(text_bb, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);

    auto line_at = [&](float y) {
        const float rel = std::max(0.0f, y - text_bb.Min.y);
        return std::min(st.first_line + static_cast<std::uint64_t>(rel / line_h), n - 1);
    };

    if (pressed) {
        st.focused = true;
        if (n > 0) {
            const std::uint64_t line = line_at(io.MousePos.y);
            if (!(io.KeyShift && st.selected_of == n)) st.anchor = line;
            st.caret = line;
            st.selected_of = n;
        }
    } else if (held && n > 0 && st.selected_of == n) {
        // Dragging past an edge scrolls, faster the further out the mouse is.
        if (io.MousePos.y < text_bb.Min.y)
            st.first_line = moved(st.first_line, -1 - static_cast<std::int64_t>((text_bb.Min.y - io.MousePos.y) / line_h), max_first);
        else if (io.MousePos.y >= text_bb.Max.y)
            st.first_line = moved(st.first_line, 1 + static_cast<std::int64_t>((io.MousePos.y - text_bb.Max.y) / line_h), max_first);
        st.caret = line_at(std::clamp(io.MousePos.y, text_bb.Min.y, text_bb.Max.y - 1.0f));
    }
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !whole.Contains(io.MousePos)) st.focused = false;

    // The wheel over the view scrolls its lines, and only them, while they
    // can move that way; at either end it scrolls the page (wheel_routing).
    if (const float wheel = routed_wheel(id); wheel != 0.0f)
        st.first_line = moved(st.first_line, static_cast<std::int64_t>(std::lround(-wheel * kWheelLines)), max_first);

    if (st.focused && !io.WantTextInput && n > 0) {
        const auto page = static_cast<std::int64_t>(rows_full);
        if (io.KeyCtrl && key_pressed(ImGuiKey_A)) {
            st.anchor = 0;
            st.caret = n - 1;
            st.selected_of = n;
        }
        if (io.KeyCtrl && key_pressed(ImGuiKey_C) && st.selected_of == n)
            event = copy_lines(results, std::min(st.anchor, st.caret), std::max(st.anchor, st.caret));
        if (key_pressed(ImGuiKey_UpArrow)) st.first_line = moved(st.first_line, -1, max_first);
        if (key_pressed(ImGuiKey_DownArrow)) st.first_line = moved(st.first_line, 1, max_first);
        if (key_pressed(ImGuiKey_PageUp)) st.first_line = moved(st.first_line, -page, max_first);
        if (key_pressed(ImGuiKey_PageDown)) st.first_line = moved(st.first_line, page, max_first);
        if (key_pressed(ImGuiKey_Home)) st.first_line = 0;
        if (key_pressed(ImGuiKey_End)) st.first_line = max_first;
    }

    if (scrollable) {
        // The bar works in whole lines (64-bit), never in float points.
        ImS64 scroll = static_cast<ImS64>(st.first_line);
        ImGui::PushID(str_id);
        const ImGuiID bar_id = ImGui::GetID("scrollbar");
        ImGui::PopID();
        ImGui::ScrollbarEx(bar_bb, bar_id, ImGuiAxis_Y, &scroll, static_cast<ImS64>(rows_full),
                           static_cast<ImS64>(n), ImDrawFlags_RoundCornersNone);
        st.first_line = std::min(static_cast<std::uint64_t>(std::max<ImS64>(0, scroll)), max_first);
        if (ImGui::GetActiveID() == bar_id) st.focused = true;
        log_widget("##result_scrollbar", bar_bb.Min, bar_bb.Max);
    }

    offer_wheel(id, whole, st.first_line > 0, st.first_line < max_first);

    // Paint the visible lines only.
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(text_bb.Min, text_bb.Max, true);
    const bool has_selection = st.selected_of == n && n > 0;
    const std::uint64_t sel_lo = std::min(st.anchor, st.caret), sel_hi = std::max(st.anchor, st.caret);
    const ImU32 selection_colour = ImGui::GetColorU32(ImGuiCol_TextSelectedBg);
    const ImU32 text_colour = colour(theme.text_primary);
    // More bytes than the narrowest glyphs could fill the row with: enough
    // to reach the right edge without walking a very long line.
    const auto draw_bytes = static_cast<std::size_t>(text_bb.GetWidth() / std::max(1.0f, font_size * 0.25f)) * 4 + 16;
    const auto rows_drawn = static_cast<std::uint64_t>(std::ceil(height / line_h));
    const std::uint64_t end = std::min(n, st.first_line + rows_drawn);
    const float text_dy = std::floor((line_h - font_size) * 0.5f);
    for (std::uint64_t i = st.first_line; i < end; ++i) {
        const float y = text_bb.Min.y + static_cast<float>(i - st.first_line) * line_h;
        const ImVec2 row_min(text_bb.Min.x, y), row_max(text_bb.Max.x, y + line_h);
        if (has_selection && i >= sel_lo && i <= sel_hi) dl->AddRectFilled(row_min, row_max, selection_colour);
        const std::string line = display_text(head(results[i], draw_bytes));
        dl->AddText(font, font_size, ImVec2(row_min.x, y + text_dy), text_colour, line.data(), line.data() + line.size());
        log_widget(results[i], row_min, row_max);
    }
    dl->PopClipRect();

    // A line cut at the right edge can be read whole by hovering it.
    if (hovered && !held && n > 0 && text_bb.Contains(io.MousePos)) {
        const std::string_view line = head(results[line_at(io.MousePos.y)], kTooltipBytes);
        if (ImGui::CalcTextSize(line.data(), line.data() + line.size()).x > text_bb.GetWidth()) {
            ImGui::BeginTooltip();
            const std::string shown = display_text(line);
            ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
            ImGui::EndTooltip();
        }
    }

    pop_font();
    store(storage, keys, st);
    return event;
}

}  // namespace kalvo::ui
