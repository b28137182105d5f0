// The edit layer: steps for commands and fields, bursts for typing, the
// in-place changes found after each frame, undo and redo.
#include "core/editing/workspace_editor.hpp"

#include <utility>

#include "core/combinator/workspace_edit.hpp"
#include "core/editing/edit_labels.hpp"
#include "core/text_template.hpp"

namespace kalvo {

namespace {

// Indices count from zero and labels from one, so index 2 fills the template with 3.
std::string numbered(std::string_view tmpl, std::size_t zero_based) {
    return fill_template(tmpl, {std::to_string(zero_based + 1)});
}

// record_shape_change compares this result with describe() to tell a field's own typing from other
// changes, so both must give the same label for the same field.
std::string label_of(TextTarget target) {
    switch (target.kind) {
    case TextKind::GroupText: return numbered(edit_label::kTypeKeywords, target.group);
    case TextKind::GroupName: return numbered(edit_label::kRenameGroup, target.group);
    case TextKind::Separator: return std::string(edit_label::kSeparator);
    case TextKind::Prefix: return std::string(edit_label::kPrefix);
    case TextKind::Suffix: return std::string(edit_label::kSuffix);
    case TextKind::IncludeFilter: return std::string(edit_label::kIncludeFilter);
    case TextKind::ExcludeFilter: return std::string(edit_label::kExcludeFilter);
    case TextKind::MinChars: return std::string(edit_label::kMinChars);
    case TextKind::MaxChars: return std::string(edit_label::kMaxChars);
    }
    return {};
}

// Returns the length of the common start. If one list is the beginning of the other, that is the
// shorter size: cutting the last of 3 patterns gives 2, the index of the one removed.
template <typename T>
std::size_t first_difference(const std::vector<T>& a, const std::vector<T>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// Several options may differ at once; the first one in this order names the step, while the step's
// shapes carry them all. The defaulted == of CombineOptions compares every member, so a member
// added there without a test here ends at the general label.
std::string describe_options(const CombineOptions& a, const CombineOptions& b) {
    if (a.separator != b.separator) return std::string(edit_label::kSeparator);
    if (a.prefix != b.prefix) return std::string(edit_label::kPrefix);
    if (a.suffix != b.suffix) return std::string(edit_label::kSuffix);
    if (a.dedup_enabled != b.dedup_enabled) return std::string(edit_label::kDedup);
    if (a.sort_enabled != b.sort_enabled) return std::string(edit_label::kSort);
    if (a.include_filter != b.include_filter) return std::string(edit_label::kIncludeFilter);
    if (a.exclude_filter != b.exclude_filter) return std::string(edit_label::kExcludeFilter);
    if (a.min_chars != b.min_chars) return std::string(edit_label::kMinChars);
    if (a.max_chars != b.max_chars) return std::string(edit_label::kMaxChars);
    return std::string(edit_label::kOptions);
}

// What the user did to turn `before` into `after`, named by its first change.
std::string describe(const WorkspaceShape& before, const WorkspaceShape& after) {
    if (before.patterns != after.patterns) {
        if (after.patterns.size() > before.patterns.size()) return std::string(edit_label::kAddPattern);
        const std::size_t at = first_difference(before.patterns.list(), after.patterns.list());
        if (after.patterns.size() < before.patterns.size()) return numbered(edit_label::kRemovePattern, at);
        return numbered(edit_label::kChangePattern, at);
    }
    if (before.names != after.names) return numbered(edit_label::kRenameGroup, first_difference(before.names, after.names));
    return describe_options(before.options, after.options);
}

// Both whole shapes go into the step, so undo and redo set names, patterns and options outright
// and need no differences between them.
HistoryStep shape_step(std::string label, WorkspaceShape before, WorkspaceShape after,
                       WorkspaceEditor::Clock::time_point time) {
    HistoryStep step;
    step.label = std::move(label);
    step.has_shape = true;
    step.before = std::move(before);
    step.after = std::move(after);
    step.time = time;
    return step;
}

// Group `g`'s text given `lines`: appended on a line of their own as a
// splice (the step keeps only the added bytes), or put in its place by a
// swap (the old text moves into the step). `base`: the text to build on
// instead of the current one, which is then swapped out whole. None when
// nothing changes.
std::optional<TextChange> fill_text(std::string& text, std::size_t g, std::string lines, bool replace,
                                    std::optional<std::string_view> base) {
    TextChange change;
    change.target = group_text(g);
    if (!replace && !base && !text.empty()) {
        if (lines.empty()) return std::nullopt;
        if (text.back() != '\n') lines.insert(lines.begin(), '\n');
        change.splice.offset = text.size();
        text += lines;
        change.splice.inserted = std::move(lines);
        return change;
    }
    if (!replace && base && !base->empty())
        lines = std::string(*base) + (lines.empty() || base->back() == '\n' ? "" : "\n") + lines;
    change.kind = TextChange::Kind::SwapText;
    change.parked = std::move(lines);
    std::swap(text, change.parked);
    return change;
}

}  // namespace

std::string lines_to_append(std::string_view group_text, std::string_view dropped) {
    if (dropped.starts_with("\xEF\xBB\xBF")) dropped.remove_prefix(3);  // a byte order mark is no keyword
    if (dropped.empty()) return {};
    std::string added;
    // "a" with "b" dropped on it adds "\nb"; "a\n" or an empty text adds just "b". Without the
    // line feed the first dropped keyword would join the last one typed.
    if (!group_text.empty() && group_text.back() != '\n') added += '\n';
    added += dropped;
    return added;
}

void WorkspaceEditor::start_from(const Workspace& workspace) {
    history_.clear();
    keep_shape(shape_of(workspace, shape_));
    typing_.reset();
    texts_replaced(workspace);
}

void WorkspaceEditor::texts_replaced(const Workspace& workspace) {
    revisions_.resize(workspace.groups.size());
    for (std::uint64_t& revision : revisions_) revision = ++last_revision_;
    ++texts_version_;
}

void WorkspaceEditor::text_revised(const Workspace& workspace, std::size_t group) {
    const std::size_t groups = workspace.groups.size();
    if (revisions_.size() + 1 == groups && group + 1 == groups) revisions_.push_back(++last_revision_);  // added last
    else if (revisions_.size() != groups) texts_replaced(workspace);
    else if (group < groups) revisions_[group] = ++last_revision_;
    ++texts_version_;
}

void WorkspaceEditor::record(HistoryStep step) { history_.record(std::move(step)); }

// The burst is closed first, so typing lies below the in-place changes and both lie below the
// command's own step. Afterwards shape_ matches the workspace, which lets the callers use it as
// their step's `before`.
void WorkspaceEditor::settle(Workspace& workspace) {
    close_burst(workspace);
    record_shape_change(workspace, now_);
}

void WorkspaceEditor::add_group(Workspace& workspace) {
    settle(workspace);
    end_typing(workspace);
    WorkspaceShape before = shape_;
    kalvo::add_group(workspace);
    text_revised(workspace, workspace.groups.size() - 1);
    HistoryStep step =
        shape_step(std::string(edit_label::kAddGroup), std::move(before), shape_of(workspace, shape_), now_);
    TextChange inserted;
    inserted.kind = TextChange::Kind::InsertGroup;
    inserted.index = workspace.groups.size() - 1;
    step.changes.push_back(std::move(inserted));
    keep_shape(step.after);
    record(std::move(step));
}

void WorkspaceEditor::remove_group(Workspace& workspace, std::size_t index) {
    if (index >= workspace.groups.size()) return;
    settle(workspace);
    end_typing(workspace);
    TextChange removed;
    removed.kind = TextChange::Kind::RemoveGroup;
    removed.index = index;
    removed.parked = std::move(workspace.groups[index].text);
    WorkspaceShape before = shape_;
    kalvo::remove_group(workspace, index);
    // The later groups keep their revisions as they move down: each one
    // differs from the revision of the text that was at its new index.
    if (revisions_.size() == workspace.groups.size() + 1) {
        revisions_.erase(revisions_.begin() + static_cast<std::ptrdiff_t>(index));
        ++texts_version_;
    } else {
        texts_replaced(workspace);
    }
    HistoryStep step = shape_step(numbered(edit_label::kRemoveGroup, index), std::move(before),
                                  shape_of(workspace, shape_), now_);
    step.changes.push_back(std::move(removed));
    keep_shape(step.after);
    record(std::move(step));
}

void WorkspaceEditor::replace(Workspace& workspace, Workspace replacement, std::string_view label) {
    settle(workspace);
    end_typing(workspace);
    WorkspaceShape before = shape_;
    std::vector<TextChange> changes;
    // The old texts move into the step, last first, so each index is valid
    // when the step is carried back out in reverse.
    for (std::size_t i = workspace.groups.size(); i-- > 0;) {
        TextChange removed;
        removed.kind = TextChange::Kind::RemoveGroup;
        removed.index = i;
        removed.parked = std::move(workspace.groups[i].text);
        changes.push_back(std::move(removed));
    }
    workspace = std::move(replacement);
    texts_replaced(workspace);
    for (std::size_t i = 0; i < workspace.groups.size(); ++i) {
        TextChange inserted;
        inserted.kind = TextChange::Kind::InsertGroup;
        inserted.index = i;
        changes.push_back(std::move(inserted));
    }
    HistoryStep step = shape_step(std::string(label), std::move(before), shape_of(workspace, shape_), now_);
    step.changes = std::move(changes);
    keep_shape(step.after);
    record(std::move(step));
    release_field_ = true;
}

void WorkspaceEditor::append_lines(Workspace& workspace, std::size_t index, std::string_view dropped) {
    if (index >= workspace.groups.size()) return;
    settle(workspace);
    end_typing(workspace);
    std::string& text = workspace.groups[index].text;
    TextChange change;
    change.target = group_text(index);
    change.splice.offset = text.size();
    change.splice.inserted = lines_to_append(text, dropped);
    if (change.splice.inserted.empty()) return;
    text += change.splice.inserted;
    text_revised(workspace, index);
    HistoryStep step;
    step.label = numbered(edit_label::kDropIntoGroup, index);
    step.time = now_;
    step.changes.push_back(std::move(change));
    record(std::move(step));
    release_field_ = true;
}

bool WorkspaceEditor::take_back_paste(Workspace& workspace, const PastedText& paste) {
    std::string& text = workspace.groups[paste.group].text;
    HistoryStep* top = history_.open_top();
    const bool paste_step = top != nullptr && !top->has_shape && top->changes.size() == 1 &&
                            top->changes[0].kind == TextChange::Kind::Splice &&
                            top->changes[0].target == group_text(paste.group);
    if (!paste_step) return false;
    const TextSplice& splice = top->changes[0].splice;
    revert_splice(text, splice);
    text_revised(workspace, paste.group);
    if (text == paste.before) {
        history_.drop_top();
        return true;
    }
    apply_splice(text, splice);
    return false;
}

void WorkspaceEditor::fill_groups(Workspace& workspace, GroupsFill fill, std::string_view label,
                                  const PastedText* paste) {
    settle(workspace);
    end_typing(workspace);
    // The group whose text must first go back to before the paste within
    // this step (the paste could not be taken out on its own).
    std::optional<std::size_t> unpaste;
    if (paste != nullptr && paste->group < workspace.groups.size() &&
        workspace.groups[paste->group].text == paste->after && !take_back_paste(workspace, *paste))
        unpaste = paste->group;
    WorkspaceShape before = shape_;
    HistoryStep step;
    step.label = std::string(label);
    step.time = now_;
    const std::size_t old_count = workspace.groups.size();
    const std::size_t first = std::min(fill.first, old_count);
    // Existing groups first, new ones after them: the step's splices are
    // then checked against texts that the insertions do not move.
    for (std::size_t i = 0; i < fill.groups.size(); ++i) {
        const std::size_t g = first + i;
        GroupFill& f = fill.groups[i];
        if (g >= old_count) {
            kalvo::add_group(workspace);
            workspace.groups[g].text = std::move(f.lines);
            TextChange inserted;
            inserted.kind = TextChange::Kind::InsertGroup;
            inserted.index = g;
            step.changes.push_back(std::move(inserted));
        } else {
            const std::optional<std::string_view> base =
                unpaste == g ? std::optional<std::string_view>(paste->before) : std::nullopt;
            if (std::optional<TextChange> change = fill_text(workspace.groups[g].text, g, std::move(f.lines),
                                                             fill.replace, base))
                step.changes.push_back(std::move(*change));
        }
        if (!f.name.empty()) workspace.groups[g].name = std::move(f.name);
        text_revised(workspace, g);
    }
    WorkspaceShape after = shape_of(workspace, before);
    if (after != before) {
        step.has_shape = true;
        step.before = std::move(before);
        step.after = after;
    }
    if (step.changes.empty() && !step.has_shape) return;
    keep_shape(std::move(after));
    record(std::move(step));
    release_field_ = true;
}

template <typename Change>
void WorkspaceEditor::shape_command(Workspace& workspace, Change change) {
    // A field may keep the keyboard (Ctrl+D while typing): its burst so far
    // is a step before this one, and its typing goes on in the same session.
    settle(workspace);
    change(workspace);
    record_shape_change(workspace, now_);
}

void WorkspaceEditor::add_pattern(Workspace& workspace) {
    shape_command(workspace, [](Workspace& w) { kalvo::add_pattern(w); });
}

void WorkspaceEditor::remove_pattern(Workspace& workspace, std::size_t pattern) {
    if (pattern >= workspace.patterns.size()) return;
    shape_command(workspace, [pattern](Workspace& w) { w.patterns.erase_at(pattern); });
}

void WorkspaceEditor::add_pattern_slot(Workspace& workspace, std::size_t pattern) {
    if (pattern >= workspace.patterns.size()) return;
    shape_command(workspace, [pattern](Workspace& w) { w.patterns.edit()[pattern].push_back(0); });
}

void WorkspaceEditor::remove_pattern_slot(Workspace& workspace, std::size_t pattern, std::size_t slot) {
    if (pattern >= workspace.patterns.size() || slot >= workspace.patterns[pattern].size()) return;
    shape_command(workspace, [pattern, slot](Workspace& w) {
        Pattern& edited = w.patterns.edit()[pattern];
        edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(slot));
    });
}

void WorkspaceEditor::set_pattern_slot(Workspace& workspace, std::size_t pattern, std::size_t slot,
                                       std::size_t group) {
    if (pattern >= workspace.patterns.size() || slot >= workspace.patterns[pattern].size()) return;
    shape_command(workspace, [=](Workspace& w) { w.patterns.edit()[pattern].set(slot, group); });
}

void WorkspaceEditor::set_separator(Workspace& workspace, std::string separator) {
    shape_command(workspace, [&separator](Workspace& w) { w.options.separator = std::move(separator); });
}

void WorkspaceEditor::set_switch(Workspace& workspace, OptionSwitch which, bool on) {
    shape_command(workspace, [which, on](Workspace& w) {
        (which == OptionSwitch::Dedup ? w.options.dedup_enabled : w.options.sort_enabled) = on;
    });
}

template <typename Change>
void WorkspaceEditor::field_edit(Workspace& workspace, TextTarget target, Clock::time_point now, Change change) {
    // Whatever else changed in place is a step of its own, not this field's.
    record_shape_change(workspace, now_);
    shape_checked_in_frame_ = true;
    typing_in(workspace, target, now);
    change(workspace);
    text_changed(workspace, target, now);
    // Nothing but the field changed since that check: the new shape is the
    // kept one with the field's change, not a walk over every name (a
    // rename among a million groups walked them twice more).
    WorkspaceShape shape = shape_;
    shape.options = workspace.options;
    if (target.kind == TextKind::GroupName && target.group < shape.names.size() &&
        shape.names[target.group] != workspace.groups[target.group].name)
        shape.names = shape.names.with_name(target.group, workspace.groups[target.group].name);
    if (!(shape == shape_)) take_shape_change(workspace, std::move(shape), now);
}

void WorkspaceEditor::set_field_text(Workspace& workspace, TextTarget target, std::string text,
                                     Clock::time_point now) {
    // Keyword areas splice their text (splice_text): a copy of a huge group
    // per change would not do.
    if (target.kind == TextKind::GroupText || text_of(workspace, target) == nullptr) return;
    field_edit(workspace, target, now, [&](Workspace& w) { *text_of(w, target) = std::move(text); });
}

void WorkspaceEditor::set_length_limit(Workspace& workspace, TextTarget target, std::size_t value,
                                       Clock::time_point now) {
    if (target.kind != TextKind::MinChars && target.kind != TextKind::MaxChars) return;
    field_edit(workspace, target, now, [&](Workspace& w) {
        (target.kind == TextKind::MinChars ? w.options.min_chars : w.options.max_chars) = value;
    });
}

// Opens a session when the keyboard moves to another target and otherwise keeps the current one
// alive. It has to run before the text changes, because the copy taken here is what the burst is
// later compared with.
void WorkspaceEditor::typing_in(Workspace& workspace, TextTarget target, Clock::time_point now) {
    now_ = now;
    if (typing_ && typing_->target == target) {
        typing_->seen = true;
        // Frames are drawn only on input: the pause is seen by the first
        // frame after it, before the field applies the new key.
        if (typing_->dirty && now - typing_->last_change >= kTypingPause) close_burst(workspace);
        return;
    }
    // Changes made in place so far are recorded after this frame, under
    // the new session only if they are its own typing.
    end_typing(workspace);
    Typing typing;
    typing.target = target;
    // A fresh number on each visit keeps a field from merging with, or taking back, steps it made
    // on an earlier visit.
    typing.session = next_session_++;
    typing.last_change = now;
    // Only group texts need a base; the shape does not hold them. Names and options are compared
    // through shape_ instead.
    if (target.kind == TextKind::GroupText)
        if (const std::string* text = text_of(workspace, target)) typing.base = *text;
    typing_ = std::move(typing);
}

void WorkspaceEditor::text_changed(Workspace& workspace, TextTarget target, Clock::time_point now,
                                   const std::string* before) {
    if (!typing_ || typing_->target != target) {
        typing_in(workspace, target, now);
        if (before != nullptr && target.kind == TextKind::GroupText) typing_->base = *before;
    }
    now_ = now;
    typing_->dirty = true;
    typing_->seen = true;
    typing_->last_change = now;
    if (target.kind == TextKind::GroupText) text_revised(workspace, target.group);
    // A name changed in place and reported here is in the shape from the
    // end of this frame on (set_field_text takes it at once); what is drawn
    // after its field in this frame (the selectors showing it) must not
    // take the old name's measures.
    else if (target.kind == TextKind::GroupName) ++shape_version_;
}

void WorkspaceEditor::splice_text(Workspace& workspace, TextTarget target, std::size_t offset, std::size_t removed,
                                  std::string_view inserted, Clock::time_point now) {
    // Comes before the replacement, so that a paused burst closes, or a new base is copied,
    // without the incoming bytes.
    typing_in(workspace, target, now);
    std::string* text = text_of(workspace, target);
    // Testing `offset` first keeps the subtraction from wrapping, and comparing with the rest
    // avoids a sum that could overflow. Number fields have no text and end here too.
    if (text == nullptr || offset > text->size() || removed > text->size() - offset) return;
    text->replace(offset, removed, inserted);
    text_changed(workspace, target, now);
}

void WorkspaceEditor::field_undo_coming(Workspace& workspace) {
    if (!typing_) return;
    const bool group_text_typing = typing_->target.kind == TextKind::GroupText;
    if (!group_text_typing) record_shape_change(workspace, typing_->last_change);
    while (HistoryStep* top = history_.open_top()) {
        if (top->session != typing_->session) break;
        if (group_text_typing) {
            for (auto it = top->changes.rbegin(); it != top->changes.rend(); ++it)
                revert_splice(typing_->base, it->splice);
            typing_->dirty = true;
        } else {
            keep_shape(top->before);
        }
        history_.drop_top();
    }
}

void WorkspaceEditor::close_burst(Workspace& workspace) {
    // Other kinds of field are left to record_shape_change, which sees their values in the shape.
    if (!typing_ || !typing_->dirty || typing_->target.kind != TextKind::GroupText) return;
    typing_->dirty = false;
    const std::string* text = text_of(workspace, typing_->target);
    if (text == nullptr) return;
    TextChange change;
    change.target = typing_->target;
    change.splice = splice_between(typing_->base, *text);
    // Typing a letter and deleting it again within one burst leaves no step.
    if (change.splice.empty()) return;
    // Brings the base up to date by the changed bytes, so the next burst starts where this step
    // ends.
    apply_splice(typing_->base, change.splice);
    HistoryStep step;
    step.label = label_of(typing_->target);
    step.session = typing_->session;
    // The step carries the time of the last key, not the later moment at which the burst was
    // closed.
    step.time = typing_->last_change;
    step.changes.push_back(std::move(change));
    record(std::move(step));
}

// The burst is closed before the reset because its base and session number live in typing_.
// Changes in a name or option field are not recorded here.
void WorkspaceEditor::end_typing(Workspace& workspace) {
    close_burst(workspace);
    typing_.reset();
}

void WorkspaceEditor::record_shape_change(Workspace& workspace, Clock::time_point now) {
    if (has_shape(workspace, shape_)) return;
    take_shape_change(workspace, shape_of(workspace, shape_), now);
}

void WorkspaceEditor::take_shape_change(Workspace& workspace, WorkspaceShape shape, Clock::time_point now) {
    if (shape.names.size() != shape_.names.size()) {
        // Groups added or removed behind the editor's back: no step can
        // carry that back out, so the history starts over from here.
        history_.clear();
        typing_.reset();
        texts_replaced(workspace);
        keep_shape(std::move(shape));
        return;
    }
    std::string label = describe(shape_, shape);
    const bool typed = typing_ && typing_->target.kind != TextKind::GroupText && label == label_of(typing_->target);
    HistoryStep* top = history_.open_top();
    if (typed && top != nullptr && top->session == typing_->session && top->has_shape && top->changes.empty() &&
        now - top->time < kTypingPause) {
        top->after = shape;
        top->time = now;
        if (top->after == top->before) history_.drop_top();
    } else {
        HistoryStep step = shape_step(std::move(label), shape_, shape, now);
        if (typed) step.session = typing_->session;
        record(std::move(step));
    }
    keep_shape(std::move(shape));
}

void WorkspaceEditor::end_frame(Workspace& workspace, Clock::time_point now) {
    now_ = now;
    if (typing_) {
        if (!typing_->seen) {
            end_typing(workspace);
        } else {
            if (typing_->dirty && now - typing_->last_change >= kTypingPause) close_burst(workspace);
            typing_->seen = false;
        }
    }
    // A field's edit checked the shape already in this frame, and a check
    // walks every name (2.5 ms for a million groups): a change in place
    // after that shows at the end of the next frame.
    if (!shape_checked_in_frame_) record_shape_change(workspace, now);
    shape_checked_in_frame_ = false;
}

std::optional<std::string> WorkspaceEditor::undo(Workspace& workspace) {
    settle(workspace);
    end_typing(workspace);
    const HistoryStep* step = history_.undo(workspace);
    keep_shape(shape_of(workspace, step != nullptr && step->has_shape ? step->before : shape_));
    // A step of names, patterns or options only leaves every text as it was.
    if (step != nullptr && !step->changes.empty()) texts_replaced(workspace);
    release_field_ = true;
    if (step == nullptr) return std::nullopt;
    return step->label;
}

std::optional<std::string> WorkspaceEditor::redo(Workspace& workspace) {
    settle(workspace);
    end_typing(workspace);
    const HistoryStep* step = history_.redo(workspace);
    keep_shape(shape_of(workspace, step != nullptr && step->has_shape ? step->after : shape_));
    // A step of names, patterns or options only leaves every text as it was.
    if (step != nullptr && !step->changes.empty()) texts_replaced(workspace);
    release_field_ = true;
    if (step == nullptr) return std::nullopt;
    return step->label;
}

bool WorkspaceEditor::take_field_release() { return std::exchange(release_field_, false); }

}  // namespace kalvo
