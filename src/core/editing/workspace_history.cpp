// Carrying steps out and in, and keeping the history within its limits.
#include "core/editing/workspace_history.hpp"

#include <algorithm>
#include <utility>

namespace kalvo {

namespace {

std::size_t pattern_bytes(const PatternList& patterns) {
    std::size_t bytes = 0;
    for (const Pattern& pattern : patterns) bytes += sizeof pattern + pattern.heap_bytes();
    return bytes;
}

// A list shared with the workspace or other steps is counted in full all
// the same: what the step would keep alive once the others let go. Only
// what the shape shares with `counted` (the step's other shape, already
// counted) is left out.
std::size_t shape_bytes(const WorkspaceShape& shape, const WorkspaceShape* counted) {
    std::size_t bytes = sizeof shape;
    bytes += counted != nullptr ? shape.names.heap_bytes_beyond(counted->names) : shape.names.heap_bytes();
    if (counted == nullptr || !shape.patterns.shares(counted->patterns)) bytes += pattern_bytes(shape.patterns);
    const CombineOptions& o = shape.options;
    bytes += o.separator.capacity() + o.prefix.capacity() + o.suffix.capacity() + o.include_filter.capacity() +
             o.exclude_filter.capacity();
    return bytes;
}

// The groups' names one by one, as NameList takes them.
auto name_at(const std::vector<GroupData>& groups) {
    return [&groups](std::size_t i) -> std::string_view { return groups[i].name; };
}

void apply_shape(Workspace& workspace, const WorkspaceShape& shape) {
    for (std::size_t i = 0; i < workspace.groups.size() && i < shape.names.size(); ++i)
        workspace.groups[i].name.assign(shape.names[i]);
    workspace.patterns = shape.patterns;
    workspace.options = shape.options;
}

bool holds(const std::string& text, std::size_t offset, const std::string& part) {
    // The offset is tested first so the subtraction cannot wrap. In a text of 5 bytes a part of 2
    // at offset 3 can fit, a part of 3 cannot.
    return offset <= text.size() && part.size() <= text.size() - offset && text.compare(offset, part.size(), part) == 0;
}

// Whether `step` can be carried in (forward) or out on `workspace` as it is.
bool fits(const Workspace& workspace, const HistoryStep& step, bool forward) {
    Workspace& ws = const_cast<Workspace&>(workspace);  // text_of only looks
    std::size_t groups = workspace.groups.size();
    auto check = [&](const TextChange& c) {
        switch (c.kind) {
        case TextChange::Kind::Splice: {
            if (c.target.kind == TextKind::GroupText || c.target.kind == TextKind::GroupName)
                if (c.target.group >= groups) return false;
            const std::string* text = text_of(ws, c.target);
            return text != nullptr && holds(*text, c.splice.offset, forward ? c.splice.removed : c.splice.inserted);
        }
        case TextChange::Kind::InsertGroup:
            if (forward ? c.index > groups : c.index >= groups) return false;
            groups += forward ? 1 : -1;
            return true;
        case TextChange::Kind::RemoveGroup:
            if (forward ? c.index >= groups : c.index > groups) return false;
            groups += forward ? -1 : 1;
            return true;
        case TextChange::Kind::SwapText: return c.target.kind == TextKind::GroupText && c.target.group < groups;
        }
        return false;
    };
    // Splices are checked against the texts as they stand: a step that
    // mixes them with group insertions inserts only after its splices, at
    // the end of the list, so no splice's text moves.
    if (forward) {
        for (const TextChange& c : step.changes)
            if (!check(c)) return false;
    } else {
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
            if (!check(*it)) return false;
    }
    if (step.has_shape) return (forward ? step.after : step.before).names.size() == groups;
    return true;
}

void insert_group(Workspace& workspace, std::size_t index, std::string& parked) {
    // The name stays empty until apply_shape fills it from the step's shape.
    workspace.groups.insert(workspace.groups.begin() + static_cast<std::ptrdiff_t>(index), GroupData{{}, std::move(parked)});
    // A moved-from string has no specified content; a new one makes sure the step no longer holds
    // or counts the text.
    parked = std::string();
}

// The step owns the text from here until the opposite move puts it back, so a removed group's text
// is not copied.
void remove_group_into(Workspace& workspace, std::size_t index, std::string& parked) {
    parked = std::move(workspace.groups[index].text);
    workspace.groups.erase(workspace.groups.begin() + static_cast<std::ptrdiff_t>(index));
}

void carry_in(Workspace& workspace, HistoryStep& step) {
    for (TextChange& c : step.changes) {
        switch (c.kind) {
        case TextChange::Kind::Splice: apply_splice(*text_of(workspace, c.target), c.splice); break;
        case TextChange::Kind::InsertGroup: insert_group(workspace, c.index, c.parked); break;
        case TextChange::Kind::RemoveGroup: remove_group_into(workspace, c.index, c.parked); break;
        case TextChange::Kind::SwapText: std::swap(workspace.groups[c.target.group].text, c.parked); break;
        }
    }
    if (step.has_shape) apply_shape(workspace, step.after);
}

void carry_out(Workspace& workspace, HistoryStep& step) {
    for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
        TextChange& c = *it;
        switch (c.kind) {
        case TextChange::Kind::Splice: revert_splice(*text_of(workspace, c.target), c.splice); break;
        case TextChange::Kind::InsertGroup: remove_group_into(workspace, c.index, c.parked); break;
        case TextChange::Kind::RemoveGroup: insert_group(workspace, c.index, c.parked); break;
        case TextChange::Kind::SwapText: std::swap(workspace.groups[c.target.group].text, c.parked); break;
        }
    }
    if (step.has_shape) apply_shape(workspace, step.before);
}

}  // namespace

WorkspaceShape shape_of(const Workspace& workspace, const WorkspaceShape& like) {
    WorkspaceShape shape;
    shape.names = NameList::build(workspace.groups.size(), name_at(workspace.groups), like.names);
    shape.patterns = workspace.patterns;
    shape.options = workspace.options;
    return shape;
}

bool has_shape(const Workspace& workspace, const WorkspaceShape& shape) {
    return workspace.options == shape.options && workspace.patterns == shape.patterns &&
           shape.names.holds(workspace.groups.size(), name_at(workspace.groups));
}

std::size_t HistoryStep::bytes() const {
    std::size_t total = sizeof *this + label.capacity();
    for (const TextChange& c : changes)
        total += sizeof c + c.splice.removed.capacity() + c.splice.inserted.capacity() + c.parked.capacity();
    // A step of names or options keeps one list of patterns for both, and
    // the blocks of names its two shapes share once.
    if (has_shape) total += shape_bytes(before, nullptr) + shape_bytes(after, &before);
    return total;
}

void WorkspaceHistory::record(HistoryStep step) {
    // A new edit discards the undone steps: with 5 steps and 3 done, the last 2 go and the new one
    // becomes the fourth.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    trim();
}

void WorkspaceHistory::trim() {
    // The last step carried out always stays: the one the user may want back.
    std::size_t total = bytes();
    while (done_ > 1 && (total > limits_.max_bytes || steps_.size() > limits_.max_steps)) {
        // Subtracted before the step is popped, which saves adding up the whole history again.
        total -= steps_.front().bytes();
        steps_.pop_front();
        --done_;
    }
}

const HistoryStep* WorkspaceHistory::undo(Workspace& workspace) {
    if (done_ == 0) return nullptr;
    HistoryStep& step = steps_[done_ - 1];
    // Checked in full before anything moves, so a refusal leaves the workspace untouched. The
    // other steps build on this one, so the history is emptied with it.
    if (!fits(workspace, step, false)) {
        clear();
        return nullptr;
    }
    carry_out(workspace, step);
    --done_;
    // The step stays stored for redo; the pointer is good only until the history changes again.
    return &step;
}

const HistoryStep* WorkspaceHistory::redo(Workspace& workspace) {
    if (done_ == steps_.size()) return nullptr;
    HistoryStep& step = steps_[done_];
    if (!fits(workspace, step, true)) {
        clear();
        return nullptr;
    }
    carry_in(workspace, step);
    ++done_;
    // A redone step may park more than it did while undone (a reset takes
    // the texts out again).
    trim();
    // Looked up anew because trim() may have dropped older steps and lowered done_.
    return &steps_[done_ - 1];
}

// Gives null once anything is undone, so no step is altered or dropped from beneath those waiting
// for redo.
HistoryStep* WorkspaceHistory::open_top() {
    if (done_ == 0 || done_ != steps_.size()) return nullptr;
    return &steps_.back();
}

void WorkspaceHistory::drop_top() {
    if (open_top() == nullptr) return;
    steps_.pop_back();
    done_ = steps_.size();
}

void WorkspaceHistory::clear() {
    steps_.clear();
    done_ = 0;
}

// Added up afresh on each call, as carrying steps in and out changes their sizes.
std::size_t WorkspaceHistory::bytes() const {
    std::size_t total = 0;
    for (const HistoryStep& step : steps_) total += step.bytes();
    return total;
}

}  // namespace kalvo
