// The style built from a palette. The palette names colours by widget state
// (rest, hovered, active); ImGui 1.86 names them by widget kind, so the
// mapping below is the program's own, with the approximations ImGui forces:
//
//   palette role / rule                  ImGui 1.86 style entry
//   ------------------------------------ ------------------------------------------
//   text_primary, all text               Text
//   surface: windows, popups             WindowBg, PopupBg (ChildBg stays clear)
//   border: 1 px outlines                Border, Separator; Window/Child/Popup/Frame
//                                        BorderSize = 1
//   rest fill of check boxes, radio      FrameBg = card (dark) / #ffffff (light).
//     buttons, slider rails              ImGui has one FrameBg for these AND text
//                                        inputs, so text inputs also get it here;
//                                        the text fields paint input_bg themselves.
//   hovered fill hover_bg                FrameBgHovered, HeaderHovered
//   active fill accent                   FrameBgActive, HeaderActive, SliderGrabActive
//   hovered outline accent, active       not expressible: ImGui draws one Border
//     outline none                       colour for every state; border is kept
//   foreground stroke (marks)            CheckMark = text_primary. On the accent
//                                        fill of an active box the palette wants
//                                        on_accent; ImGui has one CheckMark colour.
//   widget corner radius 6               FrameRounding, GrabRounding
//   window corner radius 10              WindowRounding (PopupRounding stock)
//   selection: accent at 0.30 / 0.15     TextSelectedBg, Header (selected items);
//     in linear light, premultiplied     ImGui blends straight alpha in sRGB: the
//                                        straight colour and opacity that give the
//                                        premultiplied blend's result over input_bg
//                                        (see selection_fill_straight).
//   faint background = card              TableRowBgAlt
//   extreme background = input_bg        not separate in ImGui (see FrameBg)
//   plain buttons keep stock fills       Button* untouched
//   "widgets grow when hovered"          no ImGui equivalent; nothing grows
//   spacing                              ItemSpacing 8x6, FramePadding 12x6,
//                                        WindowPadding 16x16
#include "ui/theme/apply_theme.hpp"

#include <algorithm>
#include <cmath>

namespace kalvo::ui {

ImVec4 to_imvec4(Rgb c, float alpha) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha}; }

ImU32 to_imu32(Rgb c, float alpha) {
    const auto a = static_cast<ImU32>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    return IM_COL32(c.r, c.g, c.b, a);
}

ImVec4 selection_fill_straight(const ThemePalette& palette) {
    // What the premultiplied fill gives over a text field's background
    // (out + bg x (1 - a), clamped as the blend unit clamps), re-expressed
    // in straight alpha. Dividing by the premultiplied alpha alone would push
    // channels past 1 and clamp them, shifting the hue; instead the smallest
    // opacity at or above the fill's own that reaches the same colour over
    // input_bg is used, so the selection looks as intended where it is drawn.
    const PremultipliedRgba p = selection_fill(palette);
    const float a = p.a / 255.0f;
    const float premultiplied[3] = {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f};
    const float bg[3] = {palette.input_bg.r / 255.0f, palette.input_bg.g / 255.0f, palette.input_bg.b / 255.0f};
    float target[3];
    float opacity = a;
    for (int k = 0; k < 3; ++k) {
        target[k] = std::clamp(premultiplied[k] + bg[k] * (1.0f - a), 0.0f, 1.0f);
        const float rise = target[k] - bg[k];
        if (rise > 0.0f) opacity = std::max(opacity, rise / (1.0f - bg[k]));
        if (rise < 0.0f) opacity = std::max(opacity, -rise / bg[k]);
    }
    if (opacity <= 0.0f) return {0, 0, 0, 0};
    float straight[3];
    for (int k = 0; k < 3; ++k) straight[k] = std::clamp(bg[k] + (target[k] - bg[k]) / opacity, 0.0f, 1.0f);
    return {straight[0], straight[1], straight[2], opacity};
}

void apply_theme(const ThemePalette& palette, ImGuiStyle& style) {
    // The visual part goes back to the stock values first, so nothing of an
    // earlier theme survives a switch.
    const ImGuiStyle stock;
    style.WindowRounding = stock.WindowRounding;
    style.WindowBorderSize = stock.WindowBorderSize;
    style.ChildRounding = stock.ChildRounding;
    style.ChildBorderSize = stock.ChildBorderSize;
    style.PopupRounding = stock.PopupRounding;
    style.PopupBorderSize = stock.PopupBorderSize;
    style.FrameRounding = stock.FrameRounding;
    style.FrameBorderSize = stock.FrameBorderSize;
    style.ScrollbarRounding = stock.ScrollbarRounding;
    style.GrabRounding = stock.GrabRounding;
    style.TabRounding = stock.TabRounding;
    style.TabBorderSize = stock.TabBorderSize;
    if (palette.is_dark) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }

    ImVec4* c = style.Colors;
    c[ImGuiCol_Text] = to_imvec4(palette.text_primary);
    c[ImGuiCol_WindowBg] = to_imvec4(palette.surface);
    c[ImGuiCol_PopupBg] = to_imvec4(palette.surface);
    c[ImGuiCol_Border] = to_imvec4(palette.border);
    c[ImGuiCol_Separator] = to_imvec4(palette.border);
    c[ImGuiCol_FrameBg] = palette.is_dark ? to_imvec4(palette.card) : to_imvec4(Rgb{255, 255, 255});
    c[ImGuiCol_FrameBgHovered] = to_imvec4(palette.hover_bg);
    c[ImGuiCol_FrameBgActive] = to_imvec4(palette.accent);
    c[ImGuiCol_CheckMark] = to_imvec4(palette.text_primary);
    c[ImGuiCol_SliderGrabActive] = to_imvec4(palette.accent);
    const ImVec4 selection = selection_fill_straight(palette);
    c[ImGuiCol_TextSelectedBg] = selection;
    c[ImGuiCol_Header] = selection;
    c[ImGuiCol_HeaderHovered] = to_imvec4(palette.hover_bg);
    c[ImGuiCol_HeaderActive] = to_imvec4(palette.accent);
    c[ImGuiCol_TableRowBgAlt] = to_imvec4(palette.card);

    style.WindowBorderSize = 1.0f;
    style.ChildBorderSize = 1.0f;
    style.PopupBorderSize = 1.0f;
    style.FrameBorderSize = 1.0f;
    style.WindowRounding = 10.0f;
    style.FrameRounding = 6.0f;
    style.GrabRounding = 6.0f;

    style.ItemSpacing = ImVec2(8.0f, 6.0f);
    style.FramePadding = ImVec2(12.0f, 6.0f);
    style.WindowPadding = ImVec2(16.0f, 16.0f);
}

}  // namespace kalvo::ui
