// The status toast: placement, painting on the foreground layer and the
// invisible window under it that takes the pointer.
#include "app/toast.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <imgui_internal.h>

#include "app/frame.hpp"
#include "ui/fonts.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/widget_log.hpp"

namespace kalvo {

namespace {

constexpr float kToastFontSize = 13.0f;
constexpr float kToastPadX = 16.0f;
constexpr float kToastPadY = 10.0f;
constexpr float kToastRounding = 8.0f;
constexpr float kShadowDx = 0.0f;
constexpr float kShadowDy = 2.0f;
constexpr float kShadowBlur = 8.0f;
constexpr float kShadowAlpha = 40.0f / 255.0f;
constexpr const char* kToastWindow = "##kalvo_toast";

// ImGui has no shadows: a soft edge from stacked translucent rounded
// rectangles, spreading blur/2 either side of the shadow's outline.
void paint_shadow(ImDrawList* layer, ImVec2 min, ImVec2 max) {
    constexpr int kSteps = 8;
    const ImVec2 a{min.x + kShadowDx, min.y + kShadowDy};
    const ImVec2 b{max.x + kShadowDx, max.y + kShadowDy};
    // Each step adds the same share; where all overlap the sum is about the full alpha.
    const float step_alpha = 1.0f - std::pow(1.0f - kShadowAlpha, 1.0f / kSteps);
    for (int i = 0; i < kSteps; ++i) {
        const float grow = kShadowBlur * 0.5f - kShadowBlur * (i + 0.5f) / kSteps;
        layer->AddRectFilled({a.x - grow, a.y - grow}, {b.x + grow, b.y + grow},
                             IM_COL32(0, 0, 0, static_cast<int>(std::lround(step_alpha * 255.0f))),
                             std::max(0.0f, kToastRounding + grow));
    }
}

// A borderless, backgroundless window over the toast's box holding one
// item as large as the box: the pointer over the toast hovers that item,
// so no widget beneath is hovered or clicked, and since the item is
// hovered ImGui neither moves nor focuses a window on a click there.
void claim_pointer(ImVec2 min, ImVec2 max) {
    ImGui::SetNextWindowPos(min);
    ImGui::SetNextWindowSize({max.x - min.x, max.y - min.y});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, {1.0f, 1.0f});
    ImGui::Begin(kToastWindow, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(3);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Above drop-down lists and any other window opened after it.
    ImGui::BringWindowToDisplayFront(window);
    const ImRect box(min, max);
    const ImGuiID id = window->GetID("##toast_box");
    ImGui::ItemSize(box);
    if (ImGui::ItemAdd(box, id)) ImGui::ItemHoverable(box, id);
    ImGui::End();
}

}  // namespace

ToastPlacement place_toast(ImVec2 display, ImVec2 text_size, const std::function<ImVec2(float)>& wrapped_size) {
    const ImVec2 corner = toast_origin(display);
    const float right = display.x - kToastEdgeMargin;
    const float bottom = display.y - kToastEdgeMargin;
    ToastPlacement p;
    if (corner.x + text_size.x + 2.0f * kToastPadX <= right) {
        p.min = corner;
        p.max = {corner.x + text_size.x + 2.0f * kToastPadX, corner.y + text_size.y + 2.0f * kToastPadY};
        return p;
    }
    const float widest = std::max(2.0f * kToastPadX + 1.0f, std::min(kToastMaxWidth, right - kToastEdgeMargin));
    ImVec2 text = text_size;
    if (text.x + 2.0f * kToastPadX > widest) {
        p.wrap_width = widest - 2.0f * kToastPadX;
        text = wrapped_size(p.wrap_width);
    }
    const ImVec2 box{text.x + 2.0f * kToastPadX, text.y + 2.0f * kToastPadY};
    p.min.x = std::max(kToastEdgeMargin, right - box.x);
    p.min.y = std::max(kToastEdgeMargin, std::min(corner.y, bottom - box.y));
    p.max = {p.min.x + box.x, p.min.y + box.y};
    return p;
}

void draw_toast(const CombinatorApp& app, ImVec2 display) {
    const std::string& text = *app.status_message;
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    ui::push_font(kToastFontSize);
    ui::note_drawn_text(text);
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const ToastPlacement at =
        place_toast(display, font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end),
                    [&](float wrap) { return font->CalcTextSizeA(size, FLT_MAX, wrap, begin, end); });
    ImDrawList* layer = ImGui::GetForegroundDrawList();
    paint_shadow(layer, at.min, at.max);
    const Rgb fill = app.status_is_error ? app.theme.danger : app.theme.success;
    layer->AddRectFilled(at.min, at.max, ui::to_imu32(fill), kToastRounding);
    layer->AddText(font, size, {at.min.x + kToastPadX, at.min.y + kToastPadY}, IM_COL32_WHITE, begin, end,
                   at.wrap_width);
    ui::pop_font();
    claim_pointer(at.min, at.max);
    ui::log_widget(text, at.min, at.max);
}

}  // namespace kalvo
