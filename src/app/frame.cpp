// The per-frame update of CombinatorApp, in its fixed order: theme, shortcuts,
// status countdown, central area with the main view, resize grip, toast.
#include "app/frame.hpp"

#include <algorithm>
#include <chrono>
#include <future>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <imgui_internal.h>

#include "app/edit_commands.hpp"
#include "app/file_actions.hpp"
#include "app/perform_action.hpp"
#include "app/table_import.hpp"
#include "app/file_drop.hpp"
#include "app/shortcuts.hpp"
#include "app/toast.hpp"
#include "ui/main_view/main_view.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/ui_text.hpp"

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

void count_down_status(CombinatorApp& app, double seen_seconds) {
    if (app.status_time_left <= 0.0) return;
    app.status_time_left -= seen_seconds;
    if (app.status_time_left <= 0.0) app.status_message.reset();
}

void draw_central_area(CombinatorApp& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12.0f, 6.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    // No background of its own: the window is cleared in the app's colour
    // (window_clear_colour), which spares the renderer one blended layer over every
    // pixel, about a third of a frame's CPU under Mesa's llvmpipe.
    ImGui::Begin("##kalvo_central", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavFocus |
                     ImGuiWindowFlags_NoBackground);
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
    constexpr int kProgressFrameMs = 100;
    if (!app.status_message) return kProgressFrameMs;
    // Rounded up: a frame a little early would only find it still there;
    // never sooner than a frame's time.
    constexpr int kFrameMs = 16;
    return std::max(kFrameMs, static_cast<int>(std::ceil(app.status_time_left * 1000.0)));
}

bool background_work_running(const CombinatorApp& app) {
    using namespace std::chrono_literals;
    return (app.run_job && app.run_job->state() == BackgroundRun::State::Running) ||
           (app.export_job && app.export_job->state() == BackgroundExport::State::Running) ||
           (app.find.job && app.find.job->busy()) ||
           (app.table_import && app.table_import->result.valid() &&
            app.table_import->result.wait_for(0s) != std::future_status::ready);
}

int finished_background_jobs(const CombinatorApp& app) {
    const auto run = app.run_job ? app.run_job->state() : BackgroundRun::State::Idle;
    return int{run != BackgroundRun::State::Idle && run != BackgroundRun::State::Running} +
           int{app.export_job && app.export_job->state() == BackgroundExport::State::Finished} +
           int{app.find.job && app.find.job->wait_for(std::chrono::seconds{0}) ==
                                   BackgroundSearch::State::Finished};
}

ImVec4 window_clear_colour(const CombinatorApp& app) {
    ImVec4 colour = ui::to_imvec4(app.theme.app_bg);
    colour.w = 1.0f;
    return colour;
}

ImVec2 toast_origin(ImVec2 display) {
    return {round_to_32nd(display.x) - 320.0f, round_to_32nd(display.y) - 70.0f};
}

std::array<ImVec2, 6> resize_grip_dots(ImVec2 display) {
    const float r = round_to_32nd(display.x);
    const float b = round_to_32nd(display.y);
    return {{{r - 6, b - 6}, {r - 11, b - 6}, {r - 6, b - 11}, {r - 16, b - 6}, {r - 11, b - 11}, {r - 6, b - 16}}};
}

namespace {

bool update_frame_unguarded(CombinatorApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    const double started = app.now_seconds();
    // The time step spans the previous frame's own work too; a toast
    // counts only the time it could be seen.
    const bool was_counting = app.status_time_left > 0.0;
    count_down_status(app, std::max(0.0, static_cast<double>(io.DeltaTime) - app.unseen_seconds));
    reapply_theme_if_dirty(app);
    collect_export(app);
    collect_table_import(app);
    collect_table_split(app);
    run_shortcuts(app);
    draw_central_area(app);
    carry_out_requests(app);
    apply_export_choice(app);
    apply_file_drops(app);
    app.editor.end_frame(app.workspace, edit_time(app));
    release_text_field_if_asked(app);
    if (std::exchange(app.shift_hidden, false)) {
        io.KeyShift = true;
        io.KeyMods = ImGui::GetMergedKeyModFlags();
    }
    const bool counting = was_counting || app.status_message.has_value();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 corner{viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y};
    draw_resize_grip(app.theme, corner);
    if (app.status_message) draw_toast(app, corner);
    // A run, copy, file write or search working in the background: the
    // main loop draws its progress at the pacer's calm rate.
    // A frame's own drawing is part of its time on screen; a wait long
    // enough to notice (a dialog, a clipboard program) is not.
    constexpr double kNoticeableWait = 0.1;
    const double own_time = app.now_seconds() - started;
    app.unseen_seconds = own_time >= kNoticeableWait ? own_time : 0.0;
    return counting || (app.run_job && app.run_job->busy()) || results_in_use(app) || app.find.focus_field ||
           app.table_import.has_value() || app.table_split.has_value();
}

}  // namespace

bool update_frame(CombinatorApp& app) {
    try {
        return update_frame_unguarded(app);
    } catch (const std::bad_alloc&) {
        // Whatever the frame was doing is dropped; the windows, styles and
        // fonts it left pushed are popped so the next frame starts clean.
        ImGui::ErrorCheckEndFrameRecover(nullptr);
        post_status(app, std::string(ui::text::kOutOfMemory), true);
        return true;
    }
}

}  // namespace kalvo
