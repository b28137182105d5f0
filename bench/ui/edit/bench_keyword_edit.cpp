// Main-thread CPU of editing a big keyword group in the whole window: a
// typed syllable, Backspace, a pasted line, a selection grown by one line
// with Shift+Down, and Ctrl+A, in a group of 10,000 or 550,000 lines (two
// Hangul syllables and two digits a line) next to four groups of 2,000.
// Each iteration is one user action as the window handles it: the frames
// the event brings (the key's press and release, then the frames the window
// draws to let the layout settle), each with the font library's noting of
// the workspace text as the window does before a frame. The time reported
// is the thread's CPU time for the whole action; `edit_frame_ms` is the
// dearest single frame of it. `Split/1000000x3` is "나눠 넣기" of a table of
// three columns of a million rows: the frames drawn while its worker runs
// and after its result lands, `split_frame_ms` the dearest. `Huge/...` are
// a frame without input and a typed syllable in the first group of a
// restored workspace of a million patterns (a million groups: the frame
// without input, and a group renamed as its name field renames it).
// Headless ImGui with the system's fonts in a texture in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <imgui.h>

#include "app/app_lifecycle.hpp"
#include "app/combinator_app.hpp"
#include "app/frame.hpp"
#include "app/table_import.hpp"
#include "ui/fonts.hpp"
#include "ui/text/utf8.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/widget_log.hpp"

namespace {

class MemoryTexture final : public kalvo::ui::AtlasTexture {
public:
    void create(int w, int h) override {
        width_ = w;
        pixels_.assign(static_cast<std::size_t>(w) * h, 0);
    }
    void upload(int x, int y, int w, int h, const unsigned char* data) override {
        for (int row = 0; row < h; ++row)
            std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * width_ + x],
                        data + static_cast<std::size_t>(row) * w, static_cast<std::size_t>(w));
    }
    ImTextureID id() const override { return reinterpret_cast<ImTextureID>(1); }

private:
    int width_ = 0;
    std::vector<unsigned char> pixels_;
};

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// `count` lines of two Hangul syllables and two digits, starting at `seed`.
std::string korean_lines(int count, int seed) {
    std::string text;
    for (int i = seed; i < seed + count; ++i) {
        for (int s : {(i * 7) % 11172, (i * 13 + 5) % 11172})
            kalvo::ui::text::append_utf8(text, static_cast<char32_t>(0xAC00 + s));
        text += static_cast<char>('0' + i % 10);
        text += static_cast<char>('0' + (i / 10) % 10);
        if (i + 1 < seed + count) text += '\n';
    }
    return text;
}

enum class Action { Keystroke, Backspace, PasteLine, ShiftDown, SelectAll, Idle, Rename };

// A group of `big_lines` lines beside four groups of 2,000, combined in
// one pattern.
kalvo::Workspace five_groups(int big_lines) {
    kalvo::Workspace workspace;
    workspace.groups.push_back({"큰 그룹", korean_lines(big_lines, 0)});
    for (int g = 1; g < 5; ++g) workspace.groups.push_back({"그룹", korean_lines(2000, g * 2000)});
    workspace.patterns = {{0, 1, 2, 3, 4}};
    return workspace;
}

// A million groups of one keyword each ("g17", "k17"), all of them in
// the one pattern; or three groups of two keywords in a million patterns
// (as bench/make_huge_workspace.py writes them).
enum class Huge { Groups, Patterns };
kalvo::Workspace huge_workspace(Huge kind) {
    constexpr std::size_t kMillion = 1'000'000;
    kalvo::Workspace workspace;
    if (kind == Huge::Groups) {
        workspace.groups.reserve(kMillion);
        kalvo::Pattern all;
        all.reserve(kMillion);
        for (std::size_t i = 0; i < kMillion; ++i) {
            workspace.groups.push_back({"g" + std::to_string(i), "k" + std::to_string(i)});
            all.push_back(i);
        }
        workspace.patterns = {std::move(all)};
    } else {
        workspace.groups = {{"a", "a\nb"}, {"b", "x\ny"}, {"c", "p\nq"}};
        workspace.patterns.assign(kMillion, {0, 1, 2});
    }
    return workspace;
}

constexpr int kKeyBase = 256;
constexpr const char* kPastedLine = "붙여넣은 키워드\n";
// The settle frames the window draws after every input event.
constexpr int kSettleFrames = 3;

class Window {
public:
    // `workspace` as a restored session gives it to the editor.
    explicit Window(kalvo::Workspace workspace) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280.0f, 900.0f);
        io.DeltaTime = 1.0f / 60.0f;
        io.ConfigInputTextCursorBlink = false;
        // Key indices past the SDL scancodes the shortcut step reads, so
        // Ctrl+V is not also a Ctrl+letter shortcut; selections of many
        // lines need more vertices than 16-bit indices reach in one list.
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = kKeyBase + k;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        io.ClipboardUserData = this;
        io.GetClipboardTextFn = [](void*) { return kPastedLine; };
        io.SetClipboardTextFn = [](void*, const char*) {};
        app_ = std::make_unique<kalvo::CombinatorApp>();
        app_->theme = kalvo::resolve_palette(kalvo::ThemeMode::Dark, app_->settings.accent_color, nullptr);
        kalvo::ui::apply_theme(app_->theme, ImGui::GetStyle());
        kalvo::build_default_workspace(*app_);
        app_->workspace = std::move(workspace);
        app_->editor.start_from(app_->workspace);
        fonts_.note_app_text(*app_);
        fonts_.initialise(io);
        fonts_.attach_texture(texture_);
        frame();
        while (fonts_.has_pending()) frame();
    }
    ~Window() {
        app_.reset();
        ImGui::DestroyContext(context_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void frame() {
        fonts_.note_app_text(*app_);
        fonts_.add_pending_glyphs();
        ImGui::NewFrame();
        kalvo::update_frame(*app_);
        ImGui::Render();
        ImGui::GetIO().InputQueueCharacters.resize(0);
    }

    // Clicks into the big group's area near its top-left corner and puts
    // the cursor at the end of the first line.
    bool focus_big_group() {
        ImGuiIO& io = ImGui::GetIO();
        kalvo::ui::WidgetLog log;
        io.UserData = &log;
        log.clear();
        frame();
        const kalvo::ui::LoggedWidget* area = log.find("##keywords0");
        const ImVec2 at = area != nullptr ? ImVec2(area->min.x + 20.0f, area->min.y + 8.0f) : ImVec2();
        io.UserData = nullptr;
        if (area == nullptr) return false;
        io.MousePos = at;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        press(ImGuiKey_End, false, false);
        return ImGui::IsAnyItemActive();
    }

    // One action with its frames; returns {total CPU ms, dearest frame ms}.
    std::pair<double, double> act(Action action) {
        ImGuiIO& io = ImGui::GetIO();
        double total = 0.0, dearest = 0.0;
        auto timed = [&] { timed_frame(total, dearest); };
        auto key = [&](int k, bool ctrl, bool shift) {
            io.KeyCtrl = ctrl;
            io.KeyShift = shift;
            io.KeysDown[kKeyBase + k] = true;
            timed();
            io.KeysDown[kKeyBase + k] = false;
            timed();
            io.KeyCtrl = io.KeyShift = false;
        };
        switch (action) {
            case Action::Keystroke:
                io.AddInputCharactersUTF8("가");
                timed();
                break;
            case Action::Backspace: key(ImGuiKey_Backspace, false, false); break;
            case Action::PasteLine: key(ImGuiKey_V, true, false); break;
            case Action::ShiftDown: key(ImGuiKey_DownArrow, false, true); break;
            case Action::SelectAll: key(ImGuiKey_A, true, false); break;
            case Action::Idle: timed(); return {total, dearest};
            case Action::Rename: {
                // The first group's name as typed into its field, one
                // character more or less: every selector's row is laid out anew.
                std::string name = app_->workspace.groups[0].name;
                if (name.size() > 2) name.pop_back(); else name += 'x';
                // In the window the field hands its edit over within the frame.
                const double t0 = thread_cpu_ms();
                app_->editor.set_field_text(app_->workspace, kalvo::group_name(0), std::move(name), {});
                timed_frame(total, dearest, thread_cpu_ms() - t0);
                break;
            }
        }
        for (int i = 1; i < kSettleFrames; ++i) timed();
        return {total, dearest};
    }

    const kalvo::CombinatorApp& app() const { return *app_; }
    kalvo::CombinatorApp& app() { return *app_; }

    // "나눠 넣기" of `table` into the first groups: the frames from the
    // click until the worker's result is in the groups, and the settle
    // frames after it. Returns {total CPU ms, dearest frame ms}.
    std::pair<double, double> split(kalvo::Table table) {
        kalvo::TableOffer offer;
        offer.table = std::move(table);
        offer.options.replace = true;
        app_->table_offer = std::move(offer);
        double total = 0.0, dearest = 0.0;
        auto timed = [&] { timed_frame(total, dearest); };
        const double t0 = thread_cpu_ms();
        kalvo::accept_table_offer(*app_);
        total = thread_cpu_ms() - t0;
        dearest = total;
        // The window draws about every 16 ms while the worker runs.
        while (app_->table_split) {
            timed();
            if (app_->table_split) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        for (int i = 0; i < kSettleFrames; ++i) timed();
        return {total, dearest};
    }

private:
    // One frame, its thread CPU time added to `total` and kept in
    // `dearest` when it is the dearest so far.
    // `within_ms`: work of the same frame done before it, as a field's edit.
    void timed_frame(double& total, double& dearest, double within_ms = 0.0) {
        const double t0 = thread_cpu_ms();
        frame();
        const double t = thread_cpu_ms() - t0 + within_ms;
        total += t;
        dearest = std::max(dearest, t);
    }

    void press(int k, bool ctrl, bool shift) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyCtrl = ctrl;
        io.KeyShift = shift;
        io.KeysDown[kKeyBase + k] = true;
        frame();
        io.KeysDown[kKeyBase + k] = false;
        frame();
        io.KeyCtrl = io.KeyShift = false;
    }

    ImGuiContext* context_ = nullptr;
    std::unique_ptr<kalvo::CombinatorApp> app_;
    kalvo::ui::FontLibrary fonts_;
    MemoryTexture texture_;
};

void edit(benchmark::State& state, kalvo::Workspace workspace, Action action) {
    Window window(std::move(workspace));
    const bool types = action != Action::Idle && action != Action::Rename;
    if (types && !window.focus_big_group()) {
        state.SkipWithError("the keyword area did not take the text cursor");
        return;
    }
    const std::size_t before = window.app().workspace.groups[0].text.size();
    double dearest = 0.0;
    for (auto _ : state) {
        const auto [total, frame_max] = window.act(action);
        dearest = std::max(dearest, frame_max);
        state.SetIterationTime(total / 1e3);
    }
    const std::size_t after = window.app().workspace.groups[0].text.size();
    const bool edits = action == Action::Keystroke || action == Action::Backspace || action == Action::PasteLine;
    if (edits && after == before) state.SkipWithError("the action did not change the text");
    state.counters["edit_frame_ms"] = dearest;
    state.counters["bytes"] = static_cast<double>(after);
}

// A table of three columns of `rows` cells as a spreadsheet pastes it.
kalvo::Table three_columns(int rows) {
    kalvo::TableBuilder builder;
    for (int c = 0; c < 3; ++c) {
        const std::string lines = korean_lines(rows, c * rows);
        std::size_t start = 0;
        for (int r = 0; r < rows; ++r) {
            const std::size_t end = std::min(lines.find('\n', start), lines.size());
            builder.add(static_cast<std::size_t>(r), static_cast<std::size_t>(c), lines.substr(start, end - start));
            start = end + 1;
        }
    }
    return builder.finish();
}

void split_table(benchmark::State& state, int rows) {
    Window window(five_groups(2000));
    const kalvo::Table table = three_columns(rows);
    double dearest = 0.0;
    for (auto _ : state) {
        const auto [total, frame_max] = window.split(table);
        dearest = std::max(dearest, frame_max);
        state.SetIterationTime(total / 1e3);
    }
    if (window.app().workspace.groups[2].text.size() < static_cast<std::size_t>(rows))
        state.SkipWithError("the split did not reach the groups");
    state.counters["split_frame_ms"] = dearest;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const struct {
        const char* name;
        Action action;
    } actions[] = {{"keystroke", Action::Keystroke}, {"backspace", Action::Backspace},
                   {"paste_line", Action::PasteLine}, {"shift_down", Action::ShiftDown},
                   {"select_all", Action::SelectAll}};
    for (int lines : {10'000, 550'000}) {
        for (const auto& a : actions) {
            const std::string name = "Edit/" + std::to_string(lines) + "/" + a.name;
            const Action action = a.action;
            benchmark::RegisterBenchmark(name.c_str(), [lines, action](benchmark::State& s) {
                edit(s, five_groups(lines), action);
            })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(lines > 100'000 ? 20 : 100);
        }
    }
    for (const auto& [kind, kind_name] : {std::pair{Huge::Groups, "groups_1000000"}, std::pair{Huge::Patterns, "patterns_1000000"}}) {
        // A million columns are a point wide each: no area to type into.
        for (const auto& [action, action_name] : {std::pair{Action::Idle, "idle"}, std::pair{Action::Keystroke, "keystroke"},
                                                  std::pair{Action::Rename, "rename"}}) {
            const Action only_other = kind == Huge::Groups ? Action::Keystroke : Action::Rename;
            if (action == only_other) continue;
            const std::string name = std::string("Huge/") + kind_name + "/" + action_name;
            benchmark::RegisterBenchmark(name.c_str(), [kind = kind, action = action](benchmark::State& s) {
                edit(s, huge_workspace(kind), action);
            })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
        }
    }
    // Splitting a pasted or imported table of a million rows: the worker
    // makes the groups' texts while the window goes on drawing.
    benchmark::RegisterBenchmark("Split/1000000x3", [](benchmark::State& s) { split_table(s, 1'000'000); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
