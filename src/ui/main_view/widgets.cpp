// Shared drawing routines of the main view. Everything is drawn with stock
// ImGui items restyled per call, so hit-testing, focus and the widget log
// behave like any other ImGui item.
#include "ui/main_view/widgets.hpp"

#include <algorithm>
#include <cmath>

#include <imgui_internal.h>

#include "ui/fonts.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

Rgb mix(Rgb a, Rgb b, float t) {
    auto channel = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::clamp(x + (y - x) * t + 0.5f, 0.0f, 255.0f));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// Every button, frameless ones included, keeps the style's padding around
// its label: it is the button's click area.
ImVec2 button_padding() { return ImGui::GetStyle().FramePadding; }

// What begin_card leaves for end_card. It lives only between the two calls
// of one frame: the card's content goes to channel 1 of the window's draw
// list, the background is painted into channel 0 once the content's height
// is known. A splitter of its own lets cards hold tables and other split
// content.
struct CardState {
    ImDrawListSplitter splitter;
    std::string id;  // as given to begin_card; the widget log names the card by it
    ImDrawList* draw_list = nullptr;
    ImVec2 min;
    float width = 0.0f;
    float saved_work_max_x = 0.0f;
    float saved_content_max_x = 0.0f;
    ImU32 fill = 0;
    ImU32 outline = 0;
};

ImVec2 snapped(ImVec2 p) { return {std::round(p.x), std::round(p.y)}; }

ImGuiID card_state_key() { return ImGui::GetID("##card_frame_state"); }

}  // namespace

ImU32 colour(Rgb rgb, std::uint8_t alpha) { return IM_COL32(rgb.r, rgb.g, rgb.b, alpha); }
ImVec4 colour_vec4(Rgb rgb, float alpha) { return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, alpha}; }

std::string display_label(std::string_view text) {
    // Emoji and other characters above U+FFFF become the private-use glyphs
    // the font atlas holds for them; the widget log keeps the original text.
    return display_text(text);
}

ImVec2 text_size(std::string_view text, float size) {
    std::string shown = display_label(text);
    push_font(size);
    ImVec2 result = ImGui::CalcTextSize(shown.c_str(), shown.c_str() + shown.size());
    pop_font();
    return result;
}

float line_height(float size) {
    push_font(size);
    float result = ImGui::GetTextLineHeight();
    pop_font();
    return result;
}

void label(std::string_view text, float size, Rgb rgb) {
    std::string shown = display_label(text);
    push_font(size);
    note_drawn_text(shown);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(rgb));
    ImGui::TextUnformatted(shown.c_str(), shown.c_str() + shown.size());
    ImGui::PopStyleColor();
    pop_font();
    log_last_item(text);
}

void section_heading(std::string_view text, Rgb rgb) { label(text, 14.0f, rgb); }

ButtonLook text_button_look(float size, Rgb rgb) {
    ButtonLook look;
    look.font_size = size;
    look.text = rgb;
    look.rounding = 4.0f;
    return look;
}

ButtonLook outline_button_look(Rgb rgb) {
    ButtonLook look;
    look.font_size = 11.0f;
    look.text = rgb;
    look.outlined = true;
    look.outline = rgb;
    look.rounding = 6.0f;
    return look;
}

ButtonLook secondary_button_look(const ThemePalette& theme) {
    ButtonLook look;
    look.font_size = 12.0f;
    look.text = theme.text_primary;
    look.filled = true;
    look.fill = theme.hover_bg;
    look.outlined = true;
    look.outline = theme.border;
    look.rounding = 8.0f;
    return look;
}

ImVec2 styled_button_size(std::string_view text, const ButtonLook& look) {
    ImVec2 size = text_size(text, look.font_size);
    ImVec2 pad = button_padding();
    return {size.x + 2.0f * pad.x, size.y + 2.0f * pad.y};
}

bool styled_button(std::string_view text, const ButtonLook& look) {
    std::string shown = display_label(text);
    // Hover and press feedback: the fill leans towards the label colour, or a
    // faint wash of the label colour where the button has no fill.
    ImU32 rest = look.filled ? colour(look.fill) : colour(look.text, 0);
    ImU32 hovered = look.filled ? colour(mix(look.fill, look.text, 0.08f)) : colour(look.text, 26);
    ImU32 active = look.filled ? colour(mix(look.fill, look.text, 0.16f)) : colour(look.text, 46);

    push_font(look.font_size);
    note_drawn_text(shown);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(look.text));
    ImGui::PushStyleColor(ImGuiCol_Button, rest);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, hovered);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, active);
    ImGui::PushStyleColor(ImGuiCol_Border, look.outlined ? colour(look.outline) : colour(look.text, 0));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, look.outlined ? 1.0f : 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, look.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, button_padding());
    bool clicked = ImGui::Button(shown.c_str());
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(6);
    pop_font();
    log_last_item(text);
    return clicked;
}

bool text_button(std::string_view text, float size, Rgb rgb) { return styled_button(text, text_button_look(size, rgb)); }

bool outline_button(std::string_view text, Rgb rgb) { return styled_button(text, outline_button_look(rgb)); }

bool secondary_button(std::string_view text, const ThemePalette& theme) {
    return styled_button(text, secondary_button_look(theme));
}

void paint_box(ImDrawList* draw, ImVec2 min, ImVec2 max, ImU32 fill, float radius) {
    draw->AddRectFilled(snapped(min), snapped(max), fill, radius);
}

void paint_outline(ImDrawList* draw, ImVec2 min, ImVec2 max, ImU32 outline, float radius) {
    // ImGui strokes a 1-point rectangle through the centres of its edge
    // pixels by itself; any further inset would put the line between two
    // pixel rows and smear it over both at half strength.
    draw->AddRect(snapped(min), snapped(max), outline, radius, 0, 1.0f);
}

void begin_card(const char* id, const ThemePalette& theme) {
    ImGui::PushID(id);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    auto* state = IM_NEW(CardState)();
    window->StateStorage.SetVoidPtr(card_state_key(), state);

    state->id = id;
    state->draw_list = window->DrawList;
    state->min = window->DC.CursorPos;
    state->width = std::max(ImGui::GetContentRegionAvail().x, 2.0f * kCardMargin);
    state->fill = colour(theme.card);
    state->outline = colour(theme.border);
    state->saved_work_max_x = window->WorkRect.Max.x;
    state->saved_content_max_x = window->ContentRegionRect.Max.x;

    state->splitter.Split(state->draw_list, 2);
    state->splitter.SetCurrentChannel(state->draw_list, 1);

    // The right margin: full-width items, right alignment and wrapping inside
    // the card all stop 16 points before the card's edge.
    float inner_right = state->min.x + state->width - kCardMargin;
    window->WorkRect.Max.x = inner_right;
    window->ContentRegionRect.Max.x = inner_right;

    ImGui::SetCursorScreenPos({state->min.x + kCardMargin, state->min.y + kCardMargin});
    ImGui::BeginGroup();
}

void end_card() {
    ImGui::EndGroup();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGuiID key = card_state_key();
    auto* state = static_cast<CardState*>(window->StateStorage.GetVoidPtr(key));
    IM_ASSERT(state != nullptr && "end_card without begin_card");
    window->StateStorage.SetVoidPtr(key, nullptr);

    float bottom = std::max(ImGui::GetItemRectMax().y, state->min.y + kCardMargin) + kCardMargin;
    ImVec2 max{state->min.x + state->width, bottom};
    window->WorkRect.Max.x = state->saved_work_max_x;
    window->ContentRegionRect.Max.x = state->saved_content_max_x;

    state->splitter.SetCurrentChannel(state->draw_list, 0);
    constexpr float kRadius = 10.0f;
    paint_box(state->draw_list, state->min, max, state->fill, kRadius);
    paint_outline(state->draw_list, state->min, max, state->outline, kRadius);
    state->splitter.Merge(state->draw_list);
    state->splitter.ClearFreeMemory();
    ImVec2 min = state->min;
    std::string id = std::move(state->id);
    IM_DELETE(state);
    // Findable by its id, so tests can measure the frame.
    log_widget(id, min, max);

    // The card as one item, so what follows starts below it.
    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy({max.x - min.x, max.y - min.y});
    ImGui::PopID();
}

void separator_line() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 start = window->DC.CursorPos;
    const float right = window->WorkRect.Max.x;
    ImGui::ItemSize(ImVec2(0.0f, 0.0f));
    if (right > start.x)
        window->DrawList->AddRectFilled(start, {right, start.y + 1.0f}, ImGui::GetColorU32(ImGuiCol_Separator));
}

void gap(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points); }

void align_right(float width) {
    // SameLine(x) would count x from the enclosing group's indent; the
    // cursor position is counted from the window's edge, like the region.
    float right = ImGui::GetContentRegionMax().x;
    ImGui::SameLine();
    ImGui::SetCursorPosX(std::max(right - width, ImGui::GetCursorPosX()));
}

CentredRow::CentredRow(float height) : start_(ImGui::GetCursorScreenPos()), height_(height) {}

void CentredRow::item(float item_height, float spacing) {
    float x = start_.x;
    if (!first_) x = ImGui::GetItemRectMax().x + (spacing >= 0.0f ? spacing : ImGui::GetStyle().ItemSpacing.x);
    item_at(x, item_height);
}

void CentredRow::item_right(float width, float item_height) {
    float right = ImGui::GetWindowPos().x + ImGui::GetContentRegionMax().x - ImGui::GetScrollX();
    item_at(right - width, item_height);
}

void CentredRow::item_at(float x, float item_height) {
    first_ = false;
    float y = start_.y + std::max(0.0f, (height_ - item_height) * 0.5f);
    ImGui::SetCursorScreenPos({x, y});
}

void CentredRow::end() {
    ImGui::SetCursorScreenPos(start_);
    ImGui::Dummy({0.0f, height_});
}

}  // namespace kalvo::ui
