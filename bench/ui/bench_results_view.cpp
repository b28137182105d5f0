// Cost of one frame with ten million results: the results box alone and the
// whole frame update, with the view idle and with it focused, hovered and
// holding a select-all. Headless ImGui (default font, no renderer): the
// figures are the CPU side of a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include <imgui.h>

#include "app/combinator_app.hpp"
#include "app/frame.hpp"
#include "core/combinator/engine.hpp"
#include "ui/main_view/results_card.hpp"
#include "ui/widget_log.hpp"

namespace {

// 100 x 100 x 1000 keywords, no duplicate removal or sorting: 10,000,000
// results such as "a17 b42 c999".
std::unique_ptr<kalvo::CombinatorApp> make_app() {
    auto app = std::make_unique<kalvo::CombinatorApp>();
    auto keywords = [](const char* stem, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text.append(stem).append(std::to_string(i)).append("\n");
        return text;
    };
    app->workspace.groups = {{"그룹 1", keywords("a", 100)}, {"그룹 2", keywords("b", 100)},
                             {"그룹 3", keywords("c", 1000)}};
    app->workspace.patterns = {{0, 1, 2}};
    app->workspace.options.dedup_enabled = false;
    app->workspace.options.sort_enabled = false;
    app->elapsed_ms = kalvo::run_combination(app->workspace.groups, app->workspace.patterns,
                                             app->workspace.options, app->results);
    return app;
}

// One benchmark's ImGui context; the widget log is attached only while
// setting up (finding the view), never during the timed frames.
class Headless {
public:
    Headless() {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280.0f, 900.0f);
        io.DeltaTime = 1.0f / 60.0f;
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
        io.ClipboardUserData = &copied_bytes_;
        io.SetClipboardTextFn = [](void* user, const char* text) {
            *static_cast<std::size_t*>(user) = std::strlen(text);
        };
    }
    ~Headless() { ImGui::DestroyContext(context_); }

    template <class Draw>
    void frame(Draw&& draw) {
        ImGui::NewFrame();
        draw();
        ImGui::Render();
        ImGui::GetIO().InputQueueCharacters.resize(0);
    }

    // Clicks the first result line and presses Ctrl+A: the view is then
    // focused, hovered and has everything selected.
    // Bytes of the last Ctrl+C copy, to check that the set-up took hold.
    std::size_t copied_bytes() const { return copied_bytes_; }
    template <class Draw>
    void press_ctrl(Draw&& draw, int key) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = true;
        io.KeysDown[key] = true;
        frame(draw);
        io.KeysDown[key] = false;
        io.KeyCtrl = false;
        frame(draw);
    }

    template <class Draw>
    void focus_and_select_all(Draw&& draw, const std::string& first_line) {
        ImGuiIO& io = ImGui::GetIO();
        kalvo::ui::WidgetLog log;
        io.UserData = &log;
        frame(draw);
        frame(draw);
        const kalvo::ui::LoggedWidget* line = log.find(first_line);
        io.UserData = nullptr;
        if (line == nullptr) return;
        io.MousePos = line->center();
        frame(draw);
        io.MouseDown[0] = true;
        frame(draw);
        io.MouseDown[0] = false;
        frame(draw);
        press_ctrl(draw, ImGuiKey_A);
    }

private:
    ImGuiContext* context_ = nullptr;
    std::size_t copied_bytes_ = 0;
};

// Sets up focus and select-all, and fails the benchmark when a Ctrl+C then
// does not copy every result: the focused figures would be meaningless.
template <class Draw>
bool prepare_focus(benchmark::State& state, Headless& imgui, Draw&& draw, const kalvo::CombinatorApp& app) {
    imgui.focus_and_select_all(draw, std::string(app.results[0]));
    imgui.press_ctrl(draw, ImGuiKey_C);
    if (imgui.copied_bytes() != app.results.byte_size() + app.results.size() - 1) {
        state.SkipWithError("the result view did not take focus and select everything");
        return false;
    }
    return true;
}

void results_box_frame(benchmark::State& state, kalvo::CombinatorApp& app, bool focused) {
    Headless imgui;
    auto draw = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("box", nullptr, ImGuiWindowFlags_NoDecoration);
        kalvo::ui::draw_results_box(app, app.theme);
        ImGui::End();
    };
    if (focused && !prepare_focus(state, imgui, draw, app)) return;
    for (auto _ : state) imgui.frame(draw);
    state.counters["results"] = static_cast<double>(app.results.size());
}

void update_frame(benchmark::State& state, kalvo::CombinatorApp& app, bool focused) {
    Headless imgui;
    auto draw = [&] { kalvo::update_frame(app); };
    if (focused && !prepare_focus(state, imgui, draw, app)) return;
    for (auto _ : state) imgui.frame(draw);
    state.counters["results"] = static_cast<double>(app.results.size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Built once for all benchmarks: generating ten million results takes
    // seconds and is not what is measured here.
    const std::unique_ptr<kalvo::CombinatorApp> app = make_app();
    kalvo::CombinatorApp& a = *app;
    benchmark::RegisterBenchmark("ResultsBox/idle", [&](benchmark::State& s) { results_box_frame(s, a, false); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ResultsBox/focused_select_all", [&](benchmark::State& s) { results_box_frame(s, a, true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UpdateFrame/idle", [&](benchmark::State& s) { update_frame(s, a, false); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UpdateFrame/focused_select_all", [&](benchmark::State& s) { update_frame(s, a, true); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
