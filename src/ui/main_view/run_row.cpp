// The run row: "▶  조합 실행" with its shortcut hint on the left and the
// reset button on the right. A run that ends within its first frame does so
// before the results card below is drawn.
#include "ui/main_view/run_row.hpp"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include <imgui.h>

#include "core/text_template.hpp"
#include "platform/memory_budget.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

constexpr float kRunButtonMinWidth = 160.0f;
constexpr float kRunButtonHeight = 36.0f;
constexpr float kRunLabelSize = 14.0f;
constexpr float kHintSize = 11.0f;
constexpr float kHintGap = 6.0f;
// Freeing a list this big takes longer than a frame: it is let go on a
// thread of its own.
constexpr std::size_t kFreeAsideBytes = std::size_t{64} << 20;

void post_too_large(CombinatorApp& app, std::uint64_t count) {
    post_status(app, fill_template(text::kRunTooLarge, {format_with_commas(count)}), true);
}

bool run_button(const ThemePalette& theme) {
    const std::string label(text::kRunButton);
    push_font(kRunLabelSize);
    const ImVec2 text_size = ImGui::CalcTextSize(label.c_str());
    const float width = std::max(kRunButtonMinWidth, text_size.x + ImGui::GetStyle().FramePadding.x * 2.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.accent, 230));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.accent, 200));
    ImGui::PushStyleColor(ImGuiCol_Text, colour(kWhite));
    const bool clicked = ImGui::Button(label.c_str(), ImVec2(width, kRunButtonHeight));
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    pop_font();
    log_last_item(text::kRunButton);
    return clicked;
}

void discard(ResultList list) {
    if (list.byte_size() + list.size() * sizeof(ResultList::Record) < kFreeAsideBytes) return;
    std::thread([old = std::move(list)]() mutable { old.release(); }).detach();
}

// Memory the list shown now holds; it stays until the new one is complete.
std::uint64_t held_bytes(const ResultList& results) {
    return results.byte_size() + results.size() * sizeof(ResultList::Record);
}

}  // namespace

bool collect_run(CombinatorApp& app, std::chrono::milliseconds wait) {
    // A finished run keeps its list waiting while a copy or file write
    // reads the shown one.
    if (!app.run_job || results_in_use(app)) return false;
    const BackgroundRun::State state = app.run_job->wait_for(wait);
    if (state == BackgroundRun::State::Idle || state == BackgroundRun::State::Running) return false;
    const std::uint64_t expected = app.run_job->progress().expected;
    double elapsed_ms = 0.0;
    ResultList fresh = app.run_job->take(elapsed_ms);
    switch (state) {
        case BackgroundRun::State::Finished:
            std::swap(app.results, fresh);
            std::swap(app.results_workspace, app.running_workspace);
            app.elapsed_ms = elapsed_ms;
            app.run_generated = expected;
            discard(std::move(fresh));
            return true;
        case BackgroundRun::State::Cancelled:
            post_status(app, std::string(text::kRunCancelled), false);
            return false;
        default:
            post_too_large(app, expected);
            return false;
    }
}

bool run_guarded(CombinatorApp& app, std::uint64_t memory_budget, const RunFunction& run,
                 std::chrono::milliseconds wait) {
    if (app.run_job && app.run_job->busy()) return false;  // one run at a time
    // The estimate walks every group and pattern, so the worker makes it: a
    // refused run ends like one that ran out of memory, with the same toast.
    const std::uint64_t held = held_bytes(app.results);
    auto guarded = [run, held, memory_budget](const std::vector<GroupData>& groups,
                                              const std::vector<Pattern>& patterns, const CombineOptions& options,
                                              ResultList& results, RunControl* control) {
        const std::uint64_t estimate = estimate_run_bytes(groups, patterns, options);
        const std::uint64_t needed = estimate > UINT64_MAX - held ? UINT64_MAX : estimate + held;
        if (!run_fits_budget(needed, memory_budget)) throw std::bad_alloc();
        return run(groups, patterns, options, results, control);
    };
    if (!app.run_job) app.run_job = std::make_unique<BackgroundRun>();
    app.running_workspace = std::make_shared<const Workspace>(app.workspace);
    app.run_job->start(app.running_workspace, std::move(guarded));
    return collect_run(app, wait);
}

void draw_run_row(CombinatorApp& app, const ThemePalette& theme) {
    draw_run_row(app, theme, run_memory_budget());
}

void draw_run_row(CombinatorApp& app, const ThemePalette& theme, std::uint64_t memory_budget) {
    draw_run_row(app, theme, memory_budget, &run_combination);
}

void draw_run_row(CombinatorApp& app, const ThemePalette& theme, std::uint64_t memory_budget,
                  const RunFunction& run) {
    collect_run(app);
    // Every item is centred on the run button's height; the row reserves
    // exactly that height.
    CentredRow row(kRunButtonHeight);
    row.item(kRunButtonHeight);
    const bool clicked = run_button(theme);
    if (clicked || app.run_requested) {
        app.run_requested = false;
        run_guarded(app, memory_budget, run);
    }

    row.item(line_height(kHintSize), kHintGap);
    label(text::kRunHint, kHintSize, theme.text_muted);

    // Reset, right-aligned.
    const ImVec2 reset_size = styled_button_size(text::kResetButton, secondary_button_look(theme));
    row.item_right(reset_size.x, reset_size.y);
    if (secondary_button(text::kResetButton, theme)) app.action_requests.push_back(ActionId::NewWork);
    row.end();
}

}  // namespace kalvo::ui
