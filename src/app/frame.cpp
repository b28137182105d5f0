// The per-frame update of CombinatorApp, in its fixed order: theme, shortcuts,
// status countdown, central area with the main view, resize grip, toast.
#include "app/frame.hpp"

#include <cfloat>
#include <cmath>

#include "app/shortcuts.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/main_view.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/widget_log.hpp"

namespace kalvo {

namespace {

constexpr float kGripDotRadius = 1.5f;
constexpr float kToastFontSize = 13.0f;
constexpr float kToastPadX = 16.0f;
constexpr float kToastPadY = 10.0f;
constexpr float kToastRounding = 8.0f;
constexpr float kShadowDx = 0.0f;
constexpr float kShadowDy = 2.0f;
constexpr float kShadowBlur = 8.0f;
constexpr float kShadowAlpha = 40.0f / 255.0f;

float round_to_32nd(float v) { return std::round(v * 32.0f) / 32.0f; }

void reapply_theme_if_dirty(CombinatorApp& app) {
    if (!app.theme_dirty) return;
    app.theme = resolve_palette(app.settings.theme_mode, app.settings.accent_color);
    ui::apply_theme(app.theme, ImGui::GetStyle());
    app.theme_dirty = false;
}

// True while the message is still counting (another frame is wanted).
bool count_down_status(CombinatorApp& app, float dt) {
    if (app.status_time_left <= 0.0) return false;
    app.status_time_left -= dt;
    if (app.status_time_left <= 0.0) app.status_message.reset();
    return true;
}

void draw_central_area(CombinatorApp& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12.0f, 6.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ui::to_imvec4(app.theme.app_bg));
    ImGui::Begin("##kalvo_central", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    ui::draw_main_view(app, app.theme);
    ImGui::End();
}

void draw_resize_grip(const ThemePalette& theme, ImVec2 display) {
    ImDrawList* layer = ImGui::GetForegroundDrawList();
    const ImU32 colour = ui::to_imu32(theme.text_muted);
    for (const ImVec2& dot : resize_grip_dots(display)) layer->AddCircleFilled(dot, kGripDotRadius, colour, 12);
}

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

void draw_toast(const CombinatorApp& app, ImVec2 display) {
    const std::string& text = *app.status_message;
    ImDrawList* layer = ImGui::GetForegroundDrawList();
    ui::push_font(kToastFontSize);
    ImFont* font = ImGui::GetFont();
    const float size = ImGui::GetFontSize();
    const ImVec2 text_size = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str(), text.c_str() + text.size());
    const ImVec2 min = toast_origin(display);
    const ImVec2 max{min.x + text_size.x + 2.0f * kToastPadX, min.y + text_size.y + 2.0f * kToastPadY};
    paint_shadow(layer, min, max);
    const Rgb fill = app.status_is_error ? app.theme.danger : app.theme.success;
    layer->AddRectFilled(min, max, ui::to_imu32(fill), kToastRounding);
    layer->AddText(font, size, {min.x + kToastPadX, min.y + kToastPadY}, IM_COL32_WHITE, text.c_str(),
                   text.c_str() + text.size());
    ui::pop_font();
    ui::log_widget(text, min, max);
}

}  // namespace

int next_frame_delay_ms(const CombinatorApp& app) {
    constexpr int kCountdownFrameMs = 16;
    constexpr int kProgressFrameMs = 100;
    return app.status_message ? kCountdownFrameMs : kProgressFrameMs;
}

ImVec2 toast_origin(ImVec2 display) {
    return {round_to_32nd(display.x) - 320.0f, round_to_32nd(display.y) - 70.0f};
}

std::array<ImVec2, 6> resize_grip_dots(ImVec2 display) {
    const float r = round_to_32nd(display.x);
    const float b = round_to_32nd(display.y);
    return {{{r - 6, b - 6}, {r - 11, b - 6}, {r - 6, b - 11}, {r - 16, b - 6}, {r - 11, b - 11}, {r - 6, b - 16}}};
}

bool update_frame(CombinatorApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    reapply_theme_if_dirty(app);
    run_shortcuts(app);
    const bool counting = count_down_status(app, io.DeltaTime);
    draw_central_area(app);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 corner{viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y};
    draw_resize_grip(app.theme, corner);
    if (app.status_message) draw_toast(app, corner);
    // A run working in the background: its progress is drawn every frame.
    return counting || (app.run_job && app.run_job->busy());
}

}  // namespace kalvo
