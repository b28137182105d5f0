// Cost of one frame with ten million results: the results box alone and the
// whole frame update, with the view idle and with it focused, hovered and
// holding a select-all; and the frames while the ten million are copied
// (handed to a program, as to the clipboard's) or saved as a TXT file.
// Headless ImGui (default font, no renderer): the figures are the CPU side
// of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

#include <SDL_scancode.h>
#include <imgui.h>

#include "app/combinator_app.hpp"
#include "app/file_actions.hpp"
#include "app/frame.hpp"
#include "app/perform_action.hpp"
#include "platform/clipboard.hpp"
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

// The key map the window's SDL backend sets up: the program's shortcuts
// read SDL scancodes, so keys must arrive where a real keyboard puts them
// (with ImGui's own key numbers, Ctrl+C would reach them as Ctrl+N).
void set_window_key_map(ImGuiIO& io) {
    const std::pair<ImGuiKey_, SDL_Scancode> keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},          {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},   {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},          {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},    {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},      {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},    {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},              {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},              {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},              {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
}

// One benchmark's ImGui context; the widget log is attached only while
// setting up (finding the view), never during the timed frames.
class Headless {
public:
    // The whole main view needs a tall display for the results box to be
    // on screen without scrolling.
    explicit Headless(ImVec2 display = ImVec2(1280.0f, 900.0f)) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = display;
        io.DeltaTime = 1.0f / 60.0f;
        set_window_key_map(io);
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
        io.KeysDown[io.KeyMap[key]] = true;
        frame(draw);
        io.KeysDown[io.KeyMap[key]] = false;
        io.KeyCtrl = false;
        frame(draw);
    }

    template <class Draw>
    void focus_and_select_all(Draw&& draw, const std::string& first_line) {
        ImGuiIO& io = ImGui::GetIO();
        kalvo::ui::WidgetLog log;
        io.UserData = &log;
        // Keyword areas grow with their text, so the results card of a big
        // workspace lies far down the main scroll area: wheel down to it.
        // The wheel over the middle of the page: the top bar does not scroll.
        io.MousePos = ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f);
        for (int i = 0; i < 8 && log.find(first_line) == nullptr; ++i) {
            io.MouseWheel = -500.0f;
            frame(draw);
            io.MouseWheel = 0.0f;
            frame(draw);
        }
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

// Counts the bytes a copy hands to the clipboard, block by block.
class CountingClipboard : public kalvo::Clipboard {
public:
    std::string set_text(std::string_view text) override {
        bytes = text.size();
        return {};
    }
    std::string set_text(kalvo::TextBlocks& text) override {
        bytes = 0;
        for (std::string_view block = text.next(); !block.empty(); block = text.next()) bytes += block.size();
        return {};
    }
    std::optional<std::string> get_text() override { return std::nullopt; }
    std::uint64_t bytes = 0;
};

// Sets up focus and select-all, and fails the benchmark when a Ctrl+C then
// does not copy every result: the focused figures would be meaningless.
// The results box copies through the program's clipboard, so a counting
// one stands in while Ctrl+C is pressed.
template <class Draw>
bool prepare_focus(benchmark::State& state, Headless& imgui, Draw&& draw, kalvo::CombinatorApp& app) {
    imgui.focus_and_select_all(draw, std::string(app.results[0]));
    CountingClipboard counter;
    const kalvo::DesktopServices desktop = app.desktop;
    app.desktop.clipboard = &counter;
    app.desktop.worker_clipboard = nullptr;  // the copy stays in the frame
    imgui.press_ctrl(draw, ImGuiKey_C);
    app.desktop = desktop;
    const std::uint64_t expected = app.results.byte_size() + app.results.size() - 1;
    if (counter.bytes != expected && imgui.copied_bytes() != expected) {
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
        kalvo::carry_out_requests(app);  // a copy is carried out after the views
    };
    if (focused && !prepare_focus(state, imgui, draw, app)) return;
    for (auto _ : state) imgui.frame(draw);
    state.counters["results"] = static_cast<double>(app.results.size());
}

void update_frame(benchmark::State& state, kalvo::CombinatorApp& app, bool focused) {
    Headless imgui(ImVec2(1280.0f, 1600.0f));
    auto draw = [&] { kalvo::update_frame(app); };
    if (focused && !prepare_focus(state, imgui, draw, app)) return;
    for (auto _ : state) imgui.frame(draw);
    state.counters["results"] = static_cast<double>(app.results.size());
}

// A pasted list of 550,000 lines (about 5 MB, two Hangul syllables and two
// digits a line) in the first group's keyword area.
std::string pasted_list() {
    std::string text;
    for (int i = 0; i < 550'000; ++i) {
        for (int s : {(i * 7) % 11172, (i * 13 + 5) % 11172}) {
            const int c = 0xAC00 + s;
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        text += static_cast<char>('0' + i % 10);
        text += static_cast<char>('0' + (i / 10) % 10);
        if (i + 1 < 550'000) text += '\n';
    }
    return text;
}

// The whole frame with that list, the area idle or with the text cursor in
// it (clicked near its top-left corner).
void keyword_area_frame(benchmark::State& state, bool focused) {
    Headless imgui(ImVec2(1280.0f, 900.0f));
    kalvo::CombinatorApp app;
    app.workspace.groups = {{"그룹 1", pasted_list()}, {"그룹 2", "x\ny"}, {"그룹 3", ""}};
    app.workspace.patterns = {{0, 1}};
    auto draw = [&] { kalvo::update_frame(app); };
    ImGuiIO& io = ImGui::GetIO();
    kalvo::ui::WidgetLog log;
    io.UserData = &log;
    imgui.frame(draw);
    const kalvo::ui::LoggedWidget* area = log.find("##keywords0");
    if (area == nullptr) {
        io.UserData = nullptr;
        state.SkipWithError("no keyword area");
        return;
    }
    io.MousePos = focused ? ImVec2(area->min.x + 20.0f, area->min.y + 10.0f) : ImVec2(5.0f, 5.0f);
    io.UserData = nullptr;
    imgui.frame(draw);
    if (focused) {
        io.MouseDown[0] = true;
        imgui.frame(draw);
        io.MouseDown[0] = false;
        imgui.frame(draw);
        if (!ImGui::IsAnyItemActive()) {
            state.SkipWithError("the keyword area did not take the text cursor");
            return;
        }
    }
    for (auto _ : state) imgui.frame(draw);
    state.counters["bytes"] = static_cast<double>(app.workspace.groups[0].text.size());
}

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

enum class Export : std::uint8_t { Copy, Save };

// Frames of the whole window, one every 16 ms, starting a copy or save of
// every result whenever none is working. Counters, in ms of the window
// thread's CPU: the frame that starts the export (it waits up to 8 ms for
// it, asleep) and the largest and mean of the frames while it works. With
// `in_frame` the whole export is made in the frame that asks for it, as
// before it had a worker. The copy goes through the clipboard code to a
// program that reads its input and discards it (dd), as xclip would.
void export_frames(benchmark::State& state, kalvo::CombinatorApp& app, Export what, bool in_frame) {
    Headless imgui(ImVec2(1280.0f, 1600.0f));
    kalvo::PosixProcessRunner runner;
    kalvo::ToolClipboard sink(runner, {{{"dd", "of=/dev/null", "bs=1M", "status=none"}, {"true"}}}, nullptr);
    app.desktop.clipboard = &sink;
    app.desktop.worker_clipboard = &sink;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kalvo-bench-export.txt";
    kalvo::ExportTiming timing;
    if (in_frame) timing.in_frame_bytes = SIZE_MAX;
    double start_cpu = 0.0, start_wall = 0.0, work_max = 0.0, work_sum = 0.0;
    std::int64_t work_frames = 0, exports = 0;
    for (auto _ : state) {
        const bool start = !kalvo::results_in_use(app);
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = thread_cpu_ms();
        imgui.frame([&] {
            kalvo::update_frame(app);
            if (!start) return;
            if (what == Export::Copy)
                kalvo::copy_results(app, timing);
            else
                kalvo::save_results_to(app, file, timing);
        });
        const double cpu = thread_cpu_ms() - cpu0;
        const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
        if (start) {
            ++exports;
            start_cpu = std::max(start_cpu, cpu);
            start_wall = std::max(start_wall, wall);
        } else {
            ++work_frames;
            work_max = std::max(work_max, cpu);
            work_sum += cpu;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    kalvo::collect_export(app, std::chrono::minutes(1));
    if (app.status_is_error) state.SkipWithError(app.status_message.value_or("export failed").c_str());
    std::filesystem::remove(file);
    app.desktop = {};
    state.counters["exports"] = static_cast<double>(exports);
    state.counters["start_frame_cpu_ms"] = start_cpu;
    state.counters["start_frame_wall_ms"] = start_wall;
    state.counters["frames_while_working"] = static_cast<double>(work_frames);
    state.counters["max_frame_cpu_ms"] = work_max;
    state.counters["mean_frame_cpu_ms"] = work_frames > 0 ? work_sum / static_cast<double>(work_frames) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    // A minimum time given on the command line (the test suite's quick run
    // of every benchmark) wins over the export benchmarks' own three seconds.
    const bool min_time_given = std::any_of(argv + 1, argv + argc, [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_min_time");
    });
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
    benchmark::RegisterBenchmark("KeywordArea550k/idle", [](benchmark::State& s) { keyword_area_frame(s, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KeywordArea550k/focused", [](benchmark::State& s) { keyword_area_frame(s, true); })
        ->Unit(benchmark::kMillisecond);
    // The saved folder goes to a settings file: keep it out of the user's.
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "kalvo-bench-config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    for (const auto& [name, what, in_frame] : {std::tuple{"ExportFrames/copy_worker", Export::Copy, false},
                                               std::tuple{"ExportFrames/save_worker", Export::Save, false},
                                               std::tuple{"ExportFrames/copy_in_frame", Export::Copy, true},
                                               std::tuple{"ExportFrames/save_in_frame", Export::Save, true}}) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, [&a, what, in_frame](benchmark::State& s) {
            export_frames(s, a, what, in_frame);
        })->Unit(benchmark::kMillisecond);
        if (!min_time_given) b->MinTime(3.0);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
