// The per-frame update of CombinatorApp, in its fixed order: theme, shortcuts,
// status countdown, central area with the main view, resize grip, toast.
#include "app/frame.hpp"

#include <cmath>

#include "app/file_actions.hpp"
#include "app/table_import.hpp"
#include "app/file_drop.hpp"
#include "app/shortcuts.hpp"
#include "app/toast.hpp"
#include "ui/main_view/main_view.hpp"
#include "ui/theme/apply_theme.hpp"

namespace kalvo {

namespace {

constexpr float kGripDotRadius = 1.5f;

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
    collect_export(app);
    collect_table_import(app);
    run_shortcuts(app);
    const bool counting = count_down_status(app, io.DeltaTime);
    draw_central_area(app);
    apply_file_drops(app);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 corner{viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y};
    draw_resize_grip(app.theme, corner);
    if (app.status_message) draw_toast(app, corner);
    // A run, copy or file write working in the background: its progress is
    // drawn every frame.
    return counting || (app.run_job && app.run_job->busy()) || results_in_use(app) || app.table_import.has_value();
}

}  // namespace kalvo
