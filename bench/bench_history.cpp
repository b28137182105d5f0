// The undo history with a workspace of 550,000 keyword lines: the memory
// two hundred typing bursts in that group keep, and the CPU of undoing and
// redoing a reset of it (what one frame does on Ctrl+Z); one pattern
// change in a session of a million patterns, and one group renamed in a
// session of a million groups.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/editing/workspace_editor.hpp"

namespace {

using namespace kalvo;
using namespace std::chrono_literals;

Workspace big_workspace() {
    std::string text;
    // Each line is 16 bytes of text, one to six digits and a newline, about 12.5 MB in total.
    for (int i = 0; i < 550000; ++i) text += "서울 키워드" + std::to_string(i) + "\n";
    Workspace ws;
    ws.groups = {{"그룹 1", text}, {"그룹 2", "a\nb"}, {"그룹 3", "x"}};
    ws.patterns = {{0, 1, 2}};
    return ws;
}

void BM_HistoryMemoryOfTypingInA550kLineGroup(benchmark::State& state) {
    // Built outside the loop and edited in place: a second iteration would start from the grown
    // text, which is why the benchmark is registered with exactly one.
    Workspace ws = big_workspace();
    for (auto _ : state) {
        WorkspaceEditor editor;
        editor.start_from(ws);
        WorkspaceEditor::Clock::time_point t{};
        for (int burst = 0; burst < 200; ++burst) {
            // The clock is simulated and nothing sleeps: the last burst falls at 400 s and the two
            // closing frames at 402 s and 403 s.
            t += 2s;
            // The editor is called on both sides of the insertion, so it sees the workspace before
            // and after the edit; keep this order.
            editor.typing_in(ws, group_text(0), t);
            ws.groups[0].text.insert(ws.groups[0].text.size() / 2, "새 키워드\n");
            editor.text_changed(ws, group_text(0), t);
            editor.end_frame(ws, t);
        }
        editor.end_frame(ws, t + 2s);
        editor.end_frame(ws, t + 3s);
        state.counters["history_bytes"] = static_cast<double>(editor.history().bytes());
        state.counters["steps"] = static_cast<double>(editor.history().undo_count());
        state.counters["workspace_bytes"] = static_cast<double>(ws.groups[0].text.size());
    }
}
BENCHMARK(BM_HistoryMemoryOfTypingInA550kLineGroup)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoAndRedoOfAResetOf550kLines(benchmark::State& state) {
    Workspace ws = big_workspace();
    WorkspaceEditor editor;
    editor.start_from(ws);
    Workspace fresh;
    fresh.groups = {{"그룹 1", ""}, {"그룹 2", ""}, {"그룹 3", ""}};
    fresh.patterns = {{0, 1, 2}};
    editor.replace(ws, fresh, "reset");
    // Read before the loop, so it shows what the single reset keeps.
    state.counters["history_bytes_after_reset"] = static_cast<double>(editor.history().bytes());
    // Undo and redo run as a pair, so each iteration ends in the reset state it began with and the
    // library may choose any number of iterations.
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.undo(ws));
        benchmark::DoNotOptimize(editor.redo(ws));
    }
}
BENCHMARK(BM_UndoAndRedoOfAResetOf550kLines)->Unit(benchmark::kMicrosecond);

// An editor started on `ws` carries out `change(editor, ws, time)` once
// per iteration, two seconds apart so that each is a step of its own, each
// followed by the frame's check; the steps kept and the bytes the history
// counts for them go into the counters.
template <typename Change>
void step_per_iteration(benchmark::State& state, Workspace& ws, Change change) {
    WorkspaceEditor editor;
    editor.start_from(ws);
    WorkspaceEditor::Clock::time_point t{};
    for (auto _ : state) {
        t += 2s;
        change(editor, ws, t);
        editor.end_frame(ws, t);
    }
    state.counters["history_bytes"] = static_cast<double>(editor.history().bytes());
    state.counters["steps"] = static_cast<double>(editor.history().undo_count());
}

// A session of a million patterns: the main-thread CPU of one slot change
// from the pattern card and of the frame's check that follows, and the
// bytes the workspace's patterns and the edit layer hold between them.
void BM_SlotChangeInAMillionPatterns(benchmark::State& state) {
    Workspace ws;
    ws.groups = {{"a", "a\nb"}, {"b", "x\ny"}, {"c", "p\nq"}};
    ws.patterns = std::vector<Pattern>(1'000'000, Pattern{0, 1, 2});
    std::size_t group = 0;
    step_per_iteration(state, ws, [&](WorkspaceEditor& editor, Workspace& w, WorkspaceEditor::Clock::time_point) {
        group = (group + 1) % 3;
        editor.set_pattern_slot(w, 500'000, 0, group);
    });
    state.counters["pattern_bytes"] = static_cast<double>(ws.patterns.size() * sizeof(Pattern));
}
BENCHMARK(BM_SlotChangeInAMillionPatterns)->Unit(benchmark::kMillisecond);

// A million groups "g0".."g999999", as the restored huge session has them.
Workspace million_groups() {
    constexpr std::size_t kMillion = 1'000'000;
    Workspace ws;
    ws.groups.reserve(kMillion);
    for (std::size_t i = 0; i < kMillion; ++i) ws.groups.push_back({"g" + std::to_string(i), "k" + std::to_string(i)});
    ws.patterns = {{0}};
    return ws;
}

// The check after every frame in a session of a million groups, nothing
// changed: all of the names compared with the ones last recorded.
void BM_FrameCheckOfAMillionGroups(benchmark::State& state) {
    Workspace ws = million_groups();
    WorkspaceEditor editor;
    editor.start_from(ws);
    WorkspaceEditor::Clock::time_point t{};
    for (auto _ : state) editor.end_frame(ws, t += 16ms);
    state.counters["steps"] = static_cast<double>(editor.history().undo_count());
}
BENCHMARK(BM_FrameCheckOfAMillionGroups)->Unit(benchmark::kMillisecond);

// A session of a million groups: the main-thread CPU of a group's name
// changed from its field and of the frame's check that follows.
void BM_RenameInAMillionGroups(benchmark::State& state) {
    Workspace ws = million_groups();
    std::size_t renames = 0;
    step_per_iteration(state, ws, [&](WorkspaceEditor& editor, Workspace& w, WorkspaceEditor::Clock::time_point t) {
        editor.set_field_text(w, group_name(500'000), "지역 " + std::to_string(++renames), t);
    });
}
BENCHMARK(BM_RenameInAMillionGroups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
