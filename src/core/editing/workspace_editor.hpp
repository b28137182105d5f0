// The one road every change of the workspace takes. Buttons, chips and
// commands call one function per kind of edit; a small field hands over
// its new text; a keyword area reports that it has the keyboard and the
// splices it makes. After each frame end_frame() ends typing bursts and
// records as one step whatever was still changed in place (a table split
// from the offer bar does that). Every step goes into the undo history, and
// whenever the workspace is replaced or changed from outside the field
// being typed in (reset, load, undo, redo, a dropped file) the field is
// told to let go of its buffer (take_field_release), so no stale field can
// write old text back.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/workspace.hpp"
#include "core/editing/groups_fill.hpp"
#include "core/editing/text_target.hpp"
#include "core/editing/workspace_history.hpp"

namespace kalvo {

// The two on/off chips of the options.
enum class OptionSwitch : std::uint8_t { Dedup, Sort };

// What a dropped file adds to the end of `group_text`: its lines, after a
// line feed where the text does not end in one; a byte order mark dropped.
std::string lines_to_append(std::string_view group_text, std::string_view dropped);

class WorkspaceEditor {
public:
    using Clock = std::chrono::steady_clock;
    // A pause this long ends a typing burst: the next key starts a new step.
    static constexpr std::chrono::milliseconds kTypingPause{1000};

    explicit WorkspaceEditor(WorkspaceHistory::Limits limits = {}) : history_(limits) {}

    // Starts over from `workspace` as it is (start-up, restored session):
    // no history, nothing being typed.
    void start_from(const Workspace& workspace);

    // ----- Edits of buttons and commands, one step each.
    void add_group(Workspace& workspace);
    void remove_group(Workspace& workspace, std::size_t index);
    // Reset or load: the whole workspace becomes `replacement`.
    void replace(Workspace& workspace, Workspace replacement, std::string_view label);
    // A dropped file's lines added to the end of group `index`.
    void append_lines(Workspace& workspace, std::size_t index, std::string_view dropped);
    // Several groups filled at once (a spreadsheet table split into its
    // columns): groups are added as "+ 그룹 추가" adds them, names set, lines
    // appended or put in place of the texts; all of it one step. The texts
    // move into the workspace and the replaced ones into the step, so a
    // million-row split costs no copy. With `paste`, the plain paste the
    // split stands for is taken out first, its own step with it, so undo
    // goes back to the text before the paste.
    struct PastedText {
        std::size_t group = 0;
        std::string_view before;  // the group's text before the paste
        std::string_view after;   // and as the paste left it
    };
    void fill_groups(Workspace& workspace, GroupsFill fill, std::string_view label,
                     const PastedText* paste = nullptr);

    // ----- Patterns and options from buttons, chips and lists, one step each.
    void add_pattern(Workspace& workspace);
    void remove_pattern(Workspace& workspace, std::size_t pattern);
    // "+" on a pattern row: one more position, naming group 1.
    void add_pattern_slot(Workspace& workspace, std::size_t pattern);
    void remove_pattern_slot(Workspace& workspace, std::size_t pattern, std::size_t slot);
    // A group picked in a pattern's selector.
    void set_pattern_slot(Workspace& workspace, std::size_t pattern, std::size_t slot, std::size_t group);
    // A separator chip.
    void set_separator(Workspace& workspace, std::string separator);
    void set_switch(Workspace& workspace, OptionSwitch which, bool on);

    // ----- Small fields (option texts, filters, group names, the length
    // limits) as they are typed or dragged: the change is made and recorded
    // at once; changes in a row to the same field with the keyboard merge
    // into one step until a pause of kTypingPause.
    void set_field_text(Workspace& workspace, TextTarget target, std::string text, Clock::time_point now);
    // `target`: MinChars or MaxChars.
    void set_length_limit(Workspace& workspace, TextTarget target, std::size_t value, Clock::time_point now);

    // ----- Text fields. The field with the keyboard calls typing_in() in
    // every frame it is drawn, before it may change its text; after a
    // change it calls text_changed(). `before` is the text before the
    // change when the field got the keyboard in the same call (else null).
    void typing_in(Workspace& workspace, TextTarget target, Clock::time_point now);
    void text_changed(Workspace& workspace, TextTarget target, Clock::time_point now,
                      const std::string* before = nullptr);
    // An editor keeping its own buffer reports each change as a splice;
    // bursts are merged as for typing.
    void splice_text(Workspace& workspace, TextTarget target, std::size_t offset, std::size_t removed,
                     std::string_view inserted, Clock::time_point now);
    // The field is about to undo or redo its own typing: this session's
    // steps are taken back into the open burst, so the history ends up
    // holding what the field holds, not the typing and its undoing.
    void field_undo_coming(Workspace& workspace);
    // Whether the field typing in `target` has reported itself already
    // (false: it got the keyboard just now).
    bool typing_in_target(TextTarget target) const { return typing_ && typing_->target == target; }
    // The group whose keyword area is being typed in, if any.
    std::optional<std::size_t> typing_group() const {
        if (!typing_ || typing_->target.kind != TextKind::GroupText) return std::nullopt;
        return typing_->target.group;
    }

    // After each frame: ends a burst after a pause or when its field no
    // longer reported itself, and records what else changed as one step.
    void end_frame(Workspace& workspace, Clock::time_point now);

    // The label of the step undone / redone; none when there was none.
    std::optional<std::string> undo(Workspace& workspace);
    std::optional<std::string> redo(Workspace& workspace);

    // True once after a change the field being edited must not survive.
    bool take_field_release();

    const WorkspaceHistory& history() const { return history_; }

    // ----- Revisions of the group texts. Every change of a group text this
    // editor makes or is told of (text_changed) gives the group a revision
    // no text had before, so the window's caches tell a changed text in
    // O(1) instead of passing over every text in every frame. A change made
    // behind the editor's back must be reported with texts_replaced().
    // The revision of group `group`'s text; 0 (unknown: compare the text
    // itself) when the groups were added or removed behind the editor's back.
    std::uint64_t text_revision(const Workspace& workspace, std::size_t group) const {
        const std::span<const std::uint64_t> all = text_revisions(workspace);
        return group < all.size() ? all[group] : 0;
    }
    // One per group; empty when unknown as above.
    std::span<const std::uint64_t> text_revisions(const Workspace& workspace) const {
        if (revisions_.size() != workspace.groups.size()) return {};
        return revisions_;
    }
    // Any group text may have changed: every group gets a new revision.
    void texts_replaced(const Workspace& workspace);
    // Changes whenever a group text gets a new revision and when a group
    // leaves the list: while it stays, no group text has changed through
    // the editor (or been reported), so a cache of all the groups' counts
    // holds without a pass over a million groups.
    std::uint64_t texts_version() const { return texts_version_; }
    // The group names as the editor last took them in: the workspace's own
    // whenever the shape version changes.
    const NameList& shape_names() const { return shape_.names; }
    // Changes whenever the editor takes in a new shape (names, patterns,
    // options): a step, an undo or redo, a load, a name typed, or a change
    // it noticed at the end of a frame. A cache of what the names
    // or patterns give holds while it stays.
    std::uint64_t shape_version() const { return shape_version_; }

private:
    struct Typing {
        TextTarget target;
        std::uint64_t session = 0;
        std::string base;  // group text: the text as the history last recorded it
        bool dirty = false;
        bool seen = true;  // reported in the frame being drawn
        Clock::time_point last_change;
    };

    void close_burst(Workspace& workspace);
    void end_typing(Workspace& workspace);
    // Records a change of the names, patterns or options made in place.
    void record_shape_change(Workspace& workspace, Clock::time_point now);
    // Records `shape`, the workspace's own, as its change from the kept one.
    void take_shape_change(Workspace& workspace, WorkspaceShape shape, Clock::time_point now);
    // Before a command's step: the burst and the in-place changes go first.
    void settle(Workspace& workspace);
    // A command changing names, patterns or options: `change` made, then
    // recorded as one step of its own.
    template <typename Change>
    void shape_command(Workspace& workspace, Change change);
    // A small field's change made by `change`, merged with the field's burst.
    template <typename Change>
    void field_edit(Workspace& workspace, TextTarget target, Clock::time_point now, Change change);
    void record(HistoryStep step);
    void after_outside_change(const Workspace& workspace);
    // True when the paste was taken out with its own step; false when the
    // text is as the paste left it but the paste shares a step with typing.
    bool take_back_paste(Workspace& workspace, const PastedText& paste);

    // Group `group`'s text changed: a new revision for it.
    void text_revised(const Workspace& workspace, std::size_t group);

    WorkspaceHistory history_;
    std::vector<std::uint64_t> revisions_;  // one per group, see text_revision
    std::uint64_t last_revision_ = 0;
    std::uint64_t texts_version_ = 1;
    WorkspaceShape shape_;  // the shape as the history last recorded it
    std::uint64_t shape_version_ = 1;
    void keep_shape(WorkspaceShape shape) {
        shape_ = std::move(shape);
        ++shape_version_;
    }
    std::optional<Typing> typing_;
    std::uint64_t next_session_ = 1;
    Clock::time_point now_{};  // the latest time a caller gave
    bool release_field_ = false;
    bool shape_checked_in_frame_ = false;  // a field's edit checked the shape since the last end_frame
};

}  // namespace kalvo
