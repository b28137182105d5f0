// The undo history of the workspace: the steps carried out, each with what
// it takes to carry it back out and in again. Group texts are never copied
// into it: a typing burst keeps only the bytes it changed (a TextSplice);
// a removed group, a reset, a loaded file or a replacing table split parks
// the texts it took out of
// the workspace (moved, not copied) until it is undone. Its memory is
// bounded: past the budget the oldest steps go first.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/combinator/workspace.hpp"
#include "core/editing/name_list.hpp"
#include "core/editing/text_splice.hpp"
#include "core/editing/text_target.hpp"

namespace kalvo {

// Everything of the workspace but the group texts: small, copied whole but
// for the names and patterns, which copies share (see NameList, PatternList).
struct WorkspaceShape {
    NameList names;  // one per group, in order
    PatternList patterns;
    CombineOptions options;

    friend bool operator==(const WorkspaceShape&, const WorkspaceShape&) = default;
};

// `like`: a shape whose names the new one shares wherever they are the
// same (the shape last recorded), so that a change of one name or of
// anything else does not copy all the names.
WorkspaceShape shape_of(const Workspace& workspace, const WorkspaceShape& like = {});
// Whether `workspace` has `shape`, without copying anything: checked after
// every frame, when a copy of a million patterns would cost the frame.
bool has_shape(const Workspace& workspace, const WorkspaceShape& shape);

// One change of a text or of the list of group texts, as carried out.
struct TextChange {
    // SwapText: a group's whole text exchanged with `parked` (a text put in
    // place of another, both moved, never copied).
    enum class Kind : std::uint8_t { Splice, InsertGroup, RemoveGroup, SwapText };
    Kind kind = Kind::Splice;
    TextTarget target;       // Splice, SwapText: the text changed
    std::size_t index = 0;   // InsertGroup, RemoveGroup: the group's position
    TextSplice splice;       // Splice
    std::string parked;      // a group's text while it is out of the workspace
};

struct HistoryStep {
    std::string label;                // what the user did, as the undo toast names it
    std::vector<TextChange> changes;  // in the order they were carried out
    bool has_shape = false;           // names, patterns or options changed
    WorkspaceShape before, after;     // only when has_shape
    // Typing in one field while it keeps the keyboard is one session; steps
    // of the same session may be merged or reopened. 0: none.
    std::uint64_t session = 0;
    std::chrono::steady_clock::time_point time;  // when it last changed

    std::size_t bytes() const;  // memory it holds
};

class WorkspaceHistory {
public:
    struct Limits {
        std::size_t max_bytes = std::size_t{64} << 20;  // beyond the workspace itself
        std::size_t max_steps = 1000;
    };
    WorkspaceHistory() = default;
    explicit WorkspaceHistory(Limits limits) : limits_(limits) {}

    // A step already carried out on the workspace. Drops the steps that were
    // undone, then the oldest ones while over the limits (never the new one).
    void record(HistoryStep step);

    // Carries the last step back out / the next undone one in again; null
    // when there is none, or when the workspace no longer matches the step
    // (changed behind the history's back: the history is then cleared).
    const HistoryStep* undo(Workspace& workspace);
    const HistoryStep* redo(Workspace& workspace);

    // The last step carried out, if nothing was undone after it (it may
    // still be merged with or reopened); null otherwise.
    HistoryStep* open_top();
    // Forgets open_top() without carrying it back out.
    void drop_top();

    void clear();
    std::size_t undo_count() const { return done_; }
    std::size_t redo_count() const { return steps_.size() - done_; }
    std::size_t bytes() const;
    const Limits& limits() const { return limits_; }

private:
    void trim();

    Limits limits_;
    std::deque<HistoryStep> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are carried out
};

}  // namespace kalvo
