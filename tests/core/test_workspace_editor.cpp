// The edit layer and its undo history without any widget: each kind of
// change carried back out and in again, typing bursts, a field undoing its
// own typing, memory limits, and a workspace changed behind its back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/combinator/workspace_edit.hpp"
#include "core/editing/text_splice.hpp"
#include "core/editing/workspace_editor.hpp"

namespace kalvo {
namespace {

using Clock = WorkspaceEditor::Clock;
using namespace std::chrono_literals;

// Group names count from one, so texts[0] gets default_group_name(1). Without a second argument
// there is one pattern, which uses group 0 alone.
Workspace workspace_of(std::vector<std::string> texts, std::vector<Pattern> patterns = {{0}}) {
    Workspace ws;
    for (std::size_t i = 0; i < texts.size(); ++i) ws.groups.push_back({default_group_name(i + 1), texts[i]});
    ws.patterns = std::move(patterns);
    return ws;
}

// Everything that makes two workspaces the same to the user.
std::string dump(const Workspace& ws) {
    std::string out;
    for (const GroupData& g : ws.groups) out += "[" + g.name + "|" + g.text + "]";
    for (const Pattern& p : ws.patterns) {
        out += "(";
        for (std::size_t i : p) out += std::to_string(i) + ",";
        out += ")";
    }
    const CombineOptions& o = ws.options;
    out += o.separator + "/" + o.prefix + "/" + o.suffix + "/" + std::to_string(o.dedup_enabled) +
           std::to_string(o.sort_enabled) + "/" + o.include_filter + "/" + o.exclude_filter + "/" +
           std::to_string(o.min_chars) + "-" + std::to_string(o.max_chars);
    return out;
}

TEST(TextSplice, TakesOnlyTheChangedMiddleAndRoundTrips) {
    struct Case {
        std::string before, after;
        std::size_t offset;
        std::string removed, inserted;
    };
    const Case cases[] = {
        {"abc", "abXc", 2, "", "X"},
        {std::string(10000, 'k') + "a" + std::string(9000, 'k'), std::string(10000, 'k') + std::string(9000, 'k'),
         10000, "a", ""},     {"abc", "ac", 1, "b", ""},   {"", "x", 0, "", "x"},
        {"aaa", "aaaa", 3, "", "a"},     {"ab", "ab", 2, "", ""},     {"x\ny", "q", 0, "x\ny", "q"},
        {"서울\n부산", "서울\n대구", 9, "\xEB\xB6\x80\xEC\x82\xB0", "\xEB\x8C\x80\xEA\xB5\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " -> " + c.after);
        const TextSplice s = splice_between(c.before, c.after);
        EXPECT_EQ(s.offset + s.removed.size() <= c.before.size(), true);
        // The splice may be smaller than the listed pieces but not larger. Taking one "a" out of
        // 19,001 bytes may cost one byte in all, and the equal texts "ab" and "ab" must give an
        // empty splice.
        EXPECT_LE(s.removed.size() + s.inserted.size(), c.removed.size() + c.inserted.size());
        std::string text = c.before;
        // Applied and reverted on the same string, so the revert works on what the apply left, as
        // an undo does.
        apply_splice(text, s);
        EXPECT_EQ(text, c.after);
        revert_splice(text, s);
        EXPECT_EQ(text, c.before);
    }
}

// An editor with a workspace it already knows: three groups, the first of two lines, one pattern
// over all of them and one over the second. Time moves only when a test adds to t, so pauses are
// exact and nothing sleeps.
struct EditorState {
    WorkspaceEditor editor;
    Workspace ws = workspace_of({"a\nb", "x", "p"}, {{0, 1, 2}, {1}});
    Clock::time_point t{};
    EditorState() { editor.start_from(ws); }
    // A frame in which no field reports typing. Besides recording direct changes to ws, it
    // therefore tells the editor that a field which was being typed in has let go.
    void frame(std::chrono::milliseconds later = 16ms) {
        t += later;
        editor.end_frame(ws, t);
    }
    // One frame of a field with the keyboard that sets the group's text.
    void type_in_group(std::size_t group, const std::string& text, std::chrono::milliseconds later = 100ms) {
        t += later;
        // Called while the group still holds its old text, so the editor can know what the typing
        // started from. The new text is then set and reported, and the frame ends last.
        editor.typing_in(ws, group_text(group), t);
        ws.groups[group].text = text;
        editor.text_changed(ws, group_text(group), t);
        editor.end_frame(ws, t);
    }
};

struct EditorTest : ::testing::Test, EditorState {};

// The window's caches take a group text of a revision they saw as the text
// they saw then: no revision may ever name two different texts, whatever
// path changed them, and every group has one.
struct RevisionWatch {
    // Kept over all calls of check, so a revision met before an edit is still compared after its
    // undo and redo.
    std::map<std::uint64_t, std::string> seen;
    void check(const EditorState& f) {
        const std::span<const std::uint64_t> revisions = f.editor.text_revisions(f.ws);
        ASSERT_EQ(revisions.size(), f.ws.groups.size());
        for (std::size_t g = 0; g < revisions.size(); ++g) {
            EXPECT_NE(revisions[g], 0u);
            // emplace leaves an existing entry alone, so a revision met before keeps its first
            // text and the group must still have it. The reverse is not asked for: the same text
            // may come back under a new revision.
            const auto [it, fresh] = seen.emplace(revisions[g], f.ws.groups[g].text);
            if (!fresh) EXPECT_EQ(it->second, f.ws.groups[g].text) << "group " << g << " revision " << revisions[g];
        }
    }
};

TEST_F(EditorTest, EveryKindOfChangeIsUndoneAndRedoneWithItsName) {
    struct Case {
        const char* label;
        std::function<void(EditorState&)> edit;
    };
    // The labels count groups and patterns from one, the calls from zero: remove_group(ws, 1) is
    // "그룹 2 삭제". Edits that write to ws directly end with a frame, since only there does the
    // editor find them.
    const std::vector<Case> cases = {
        {"그룹 추가", [](EditorState& f) { f.editor.add_group(f.ws); }},
        {"그룹 2 삭제", [](EditorState& f) { f.editor.remove_group(f.ws, 1); }},
        {"그룹 1 이름 변경", [](EditorState& f) { f.ws.groups[0].name = "내 그룹"; f.frame(); }},
        {"패턴 추가", [](EditorState& f) { add_pattern(f.ws); f.frame(); }},
        {"패턴 2 삭제", [](EditorState& f) { f.ws.patterns.pop_back(); f.frame(); }},
        {"패턴 1 변경", [](EditorState& f) { f.ws.patterns.edit()[0] = {2, 2}; f.frame(); }},
        {"중복제거 변경", [](EditorState& f) { f.ws.options.dedup_enabled = false; f.frame(); }},
        {"최대 글자 수 변경", [](EditorState& f) { f.ws.options.max_chars = 9; f.frame(); }},
        {"새 작업 (초기화)", [](EditorState& f) { f.editor.replace(f.ws, workspace_of({"", ""}), "새 작업 (초기화)"); }},
        {"작업 세트 불러오기",
         [](EditorState& f) { f.editor.replace(f.ws, workspace_of({"p\nq\nr"}, {{0, 0}}), "작업 세트 불러오기"); }},
        {"그룹 3 파일 추가", [](EditorState& f) { f.editor.append_lines(f.ws, 2, "\xEF\xBB\xBFm\nn"); }},
        {"표 나눠 넣기",
         [](EditorState& f) { f.editor.fill_groups(f.ws, {1, false, {{"", "c1"}, {"새 이름", "c2\nc3"}, {"", "d"}}}, "표 나눠 넣기"); }},
        {"표 나눠 바꾸기",
         [](EditorState& f) { f.editor.fill_groups(f.ws, {0, true, {{"지역", "r"}, {"", ""}}}, "표 나눠 바꾸기"); }},
        {"그룹 2 키워드 입력", [](EditorState& f) { f.type_in_group(1, "x\ny"); f.frame(2s); }},
        // The views' own edits, recorded without waiting for the frame's end.
        {"패턴 추가", [](EditorState& f) { f.editor.add_pattern(f.ws); }},
        {"패턴 1 삭제", [](EditorState& f) { f.editor.remove_pattern(f.ws, 0); }},
        {"패턴 2 변경", [](EditorState& f) { f.editor.add_pattern_slot(f.ws, 1); }},
        {"패턴 1 변경", [](EditorState& f) { f.editor.remove_pattern_slot(f.ws, 0, 1); }},
        {"패턴 1 변경", [](EditorState& f) { f.editor.set_pattern_slot(f.ws, 0, 2, 0); }},
        {"구분자 변경", [](EditorState& f) { f.editor.set_separator(f.ws, "-"); }},
        {"중복제거 변경", [](EditorState& f) { f.editor.set_switch(f.ws, OptionSwitch::Dedup, false); }},
        {"정렬 변경", [](EditorState& f) { f.editor.set_switch(f.ws, OptionSwitch::Sort, true); }},
        {"구분자 변경", [](EditorState& f) { f.editor.set_field_text(f.ws, {TextKind::Separator}, " / ", f.t); }},
        {"접두어 변경", [](EditorState& f) { f.editor.set_field_text(f.ws, {TextKind::Prefix}, "k", f.t); }},
        {"접미어 변경", [](EditorState& f) { f.editor.set_field_text(f.ws, {TextKind::Suffix}, "z", f.t); }},
        {"포함 키워드 변경",
         [](EditorState& f) { f.editor.set_field_text(f.ws, {TextKind::IncludeFilter}, "a", f.t); }},
        {"제외 키워드 변경",
         [](EditorState& f) { f.editor.set_field_text(f.ws, {TextKind::ExcludeFilter}, "b", f.t); }},
        {"그룹 3 이름 변경", [](EditorState& f) { f.editor.set_field_text(f.ws, group_name(2), "내 그룹", f.t); }},
        {"최소 글자 수 변경",
         [](EditorState& f) { f.editor.set_length_limit(f.ws, {TextKind::MinChars}, 4, f.t); }},
        {"최대 글자 수 변경",
         [](EditorState& f) { f.editor.set_length_limit(f.ws, {TextKind::MaxChars}, 30, f.t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh state for each case, so exactly one step can be in the history when the undoing
        // starts.
        EditorState f;
        RevisionWatch revisions;
        revisions.check(f);
        const std::string before = dump(f.ws);
        c.edit(f);
        revisions.check(f);
        const std::string after = dump(f.ws);
        // An edit that did nothing would let the comparisons below pass without testing anything.
        ASSERT_NE(after, before);
        EXPECT_EQ(f.editor.undo(f.ws), std::optional<std::string>(c.label));
        revisions.check(f);
        EXPECT_EQ(dump(f.ws), before);
        EXPECT_EQ(f.editor.redo(f.ws), std::optional<std::string>(c.label));
        revisions.check(f);
        EXPECT_EQ(dump(f.ws), after);
        // Undone a second time to show that redo left a step that can be undone again. The further
        // undo finds nothing, so the edit made one step and not several.
        EXPECT_EQ(f.editor.undo(f.ws), std::optional<std::string>(c.label));
        EXPECT_EQ(f.editor.undo(f.ws), std::nullopt);
        revisions.check(f);
        EXPECT_EQ(dump(f.ws), before);
    }
}

// The names of a big workspace lie in blocks (see NameList) that steps
// share: changes in one block, across blocks and of the number of groups
// go back and forth exactly, and leave the editor's shape as the workspace
// is (a frame after each records nothing).
TEST(EditorOfManyGroups, ChangesOfNamesInAnyBlockAreUndoneAndRedone) {
    struct Case {
        const char* label;
        std::function<void(EditorState&)> edit;
    };
    const std::vector<Case> cases = {
        {"그룹 2100 이름 변경", [](EditorState& f) { f.ws.groups[2099].name = "끝"; f.frame(); }},
        {"그룹 1501 이름 변경",
         [](EditorState& f) { f.editor.set_field_text(f.ws, group_name(1500), "가운데", f.t); }},
        {"그룹 1025 이름 변경",
         [](EditorState& f) {
             // 1,024 names change within one frame and still make a single step, labelled after
             // the first of them: index 1024 is group 1025.
             for (std::size_t g = 1024; g < 2048; ++g) f.ws.groups[g].name = "둘째 " + std::to_string(g);
             f.frame();
         }},
        {"그룹 추가", [](EditorState& f) { f.editor.add_group(f.ws); }},
        {"그룹 1 삭제", [](EditorState& f) { f.editor.remove_group(f.ws, 0); }},
        {"그룹 2049 삭제", [](EditorState& f) { f.editor.remove_group(f.ws, 2048); }},
        {"표 나눠 넣기",
         [](EditorState& f) { f.editor.fill_groups(f.ws, {1023, false, {{"가", "a"}, {"나", "b"}}}, "표 나눠 넣기"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EditorState f;
        // The pattern uses the first and the last group. As dump includes the patterns, undoing a
        // removal must bring these indices back as well as the names and texts.
        f.ws = workspace_of(std::vector<std::string>(2100, "k"), {{0, 2099}});
        // The state's constructor started the editor from the small workspace, so it has to start
        // again from this one.
        f.editor.start_from(f.ws);
        const std::string before = dump(f.ws);
        c.edit(f);
        f.frame(2s);
        const std::string after = dump(f.ws);
        ASSERT_NE(after, before);
        ASSERT_EQ(f.editor.undo(f.ws), std::optional<std::string>(c.label));
        EXPECT_EQ(dump(f.ws), before);
        f.frame();
        // If the frame had taken the undone state for a new change, that change would have dropped
        // the step waiting for redo.
        EXPECT_EQ(f.editor.history().redo_count(), 1u);
        EXPECT_EQ(f.editor.redo(f.ws), std::optional<std::string>(c.label));
        EXPECT_EQ(dump(f.ws), after);
        f.frame();
        // The same check after redo: a frame that saw a difference would have added a second step.
        EXPECT_EQ(f.editor.history().undo_count(), 1u);
        EXPECT_EQ(f.editor.undo(f.ws), std::optional<std::string>(c.label));
        EXPECT_EQ(f.editor.undo(f.ws), std::nullopt);
        EXPECT_EQ(dump(f.ws), before);
    }
}

TEST_F(EditorTest, SplitOfAPasteUndoesToTheTextBeforeThePaste) {
    struct Case {
        const char* what;
        bool typed_just_before;  // the paste shares its step with typing
    };
    // In the second case the group goes from "a\nb" to "a\nbq" and the paste follows after 50 ms,
    // too soon to end the burst.
    for (const Case c : {Case{"paste on its own", false}, Case{"paste right after typing", true}}) {
        SCOPED_TRACE(c.what);
        EditorState f;
        RevisionWatch revisions;
        const std::string before = dump(f.ws);
        if (c.typed_just_before) f.type_in_group(0, "a\nbq");
        revisions.check(f);
        const std::string before_paste = f.ws.groups[0].text;
        f.type_in_group(0, before_paste + "\nu\tv", 50ms);
        f.frame(2s);  // the bar waited: the paste is a step of its own by now
        const std::string after_paste = f.ws.groups[0].text;
        // Both texts around the paste let the split take the raw paste out first. Group 0 then
        // ends as the old text plus "u", with no "u\tv" line left, and "v" goes to group 1.
        const WorkspaceEditor::PastedText paste{0, before_paste, after_paste};
        revisions.check(f);
        f.editor.fill_groups(f.ws, {0, false, {{"", "u"}, {"", "v"}}}, "표 나눠 넣기", &paste);
        revisions.check(f);
        EXPECT_EQ(f.ws.groups[0].text, before_paste + "\nu");
        EXPECT_EQ(f.ws.groups[1].text, "x\nv");
        const std::string split = dump(f.ws);
        EXPECT_EQ(f.editor.undo(f.ws), std::optional<std::string>("표 나눠 넣기"));
        if (c.typed_just_before) {
            // Typing and paste are one step: the split goes back to the
            // paste, the next undo before the typing.
            EXPECT_EQ(f.ws.groups[0].text, after_paste);
            revisions.check(f);
            f.editor.undo(f.ws);
        }
        revisions.check(f);
        EXPECT_EQ(dump(f.ws), before);
        while (f.editor.redo(f.ws)) revisions.check(f);
        // However many steps the undoing went through, redoing all of them ends at the split
        // again.
        EXPECT_EQ(dump(f.ws), split);
    }
}

TEST_F(EditorTest, SplitReplacingBigTextsMovesThemIntoTheHistory) {
    const std::string big(1 << 20, 'k');
    ws.groups[0].text = big;
    // The text was written straight into ws, so the editor is told to start from it; otherwise the
    // big text would itself be a change.
    editor.start_from(ws);
    editor.fill_groups(ws, {0, true, {{"", std::string(1 << 20, 'n')}}}, "표 나눠 넣기");
    // The old text alone, moved: no copy of it, none of the new one.
    EXPECT_LT(editor.history().bytes(), big.size() + 4096);
    editor.fill_groups(ws, {0, false, {{"", std::string(1000, 'a')}}}, "표 나눠 넣기");
    // An append keeps only the added lines.
    EXPECT_LT(editor.history().bytes(), big.size() + 1001 + 8192);
    editor.undo(ws);
    editor.undo(ws);
    EXPECT_EQ(ws.groups[0].text, big);
}

TEST_F(EditorTest, ChangesFromOutsideTheFieldAskItToLetGo) {
    // The order matters: undo needs the steps made by the first two, and redo needs the one just
    // undone. After the replacement only group 0 is left for append_lines.
    const std::vector<std::function<void()>> outside = {
        [&] { editor.replace(ws, workspace_of({""}), "x"); },
        [&] { editor.append_lines(ws, 0, "z"); },
        [&] { editor.undo(ws); },
        [&] { editor.redo(ws); },
    };
    for (const auto& change : outside) {
        // Taking the request also clears it, so the one from the previous change must be gone
        // here.
        EXPECT_FALSE(editor.take_field_release());
        change();
        EXPECT_TRUE(editor.take_field_release());
    }
    editor.add_group(ws);  // a click elsewhere: the field has let go by itself
    ws.options.prefix = "k";
    frame();
    EXPECT_FALSE(editor.take_field_release());
}

TEST_F(EditorTest, ABurstOfTypingIsOneStepAndAPauseOrLeavingEndsIt) {
    type_in_group(0, "a\nbX");
    type_in_group(0, "a\nbXY", 300ms);
    type_in_group(0, "a\nbXYZ", 900ms);  // each pause under a second
    // The changes came at 100, 400 and 1,300 ms. The last is 1.2 seconds after the first, so the
    // pause is measured from the latest change and not from the start of the burst.
    EXPECT_EQ(editor.history().undo_count(), 0u) << "the burst is still open";
    type_in_group(0, "a\nbXYZ!", 1500ms);  // after a longer pause: a new burst
    EXPECT_EQ(editor.history().undo_count(), 1u);
    frame();  // the field did not report itself: it has let go
    EXPECT_EQ(editor.history().undo_count(), 2u);
    editor.undo(ws);
    EXPECT_EQ(ws.groups[0].text, "a\nbXYZ");
    editor.undo(ws);
    EXPECT_EQ(ws.groups[0].text, "a\nb");
}

TEST_F(EditorTest, TypingInASmallFieldMergesWhileTheFieldKeepsTheKeyboard) {
    for (const char* prefix : {"s", "se", "seo"}) {
        t += 200ms;
        ws.options.prefix = prefix;
        editor.typing_in(ws, {TextKind::Prefix}, t);
        // t has already moved, so the frame ends at the very time at which the typing was
        // reported.
        frame(0ms);
    }
    ws.options.dedup_enabled = !ws.options.dedup_enabled;  // Ctrl+D while typing: a step of its own
    // No typing is reported in this frame, so the prefix step is closed before the switch gets its
    // own, and the switch is undone first.
    frame();
    EXPECT_EQ(editor.history().undo_count(), 2u);
    EXPECT_EQ(editor.undo(ws), std::optional<std::string>("중복제거 변경"));
    EXPECT_EQ(editor.undo(ws), std::optional<std::string>("접두어 변경"));
    // One undo takes back "s", "se" and "seo" together.
    EXPECT_EQ(ws.options.prefix, "");
}

TEST_F(EditorTest, AFieldsChangesMergeUntilAPauseOrAnotherEdit) {
    for (const char* prefix : {"s", "se", "seo"}) {
        t += 200ms;
        editor.set_field_text(ws, {TextKind::Prefix}, prefix, t);
    }
    EXPECT_EQ(editor.history().undo_count(), 1u) << "recorded at once, as one step";
    editor.set_switch(ws, OptionSwitch::Dedup, false);  // Ctrl+D while typing: a step of its own
    t += 200ms;
    editor.set_field_text(ws, {TextKind::Prefix}, "seou", t);  // after another edit: a new step
    t += 1500ms;
    editor.set_field_text(ws, {TextKind::Prefix}, "seoul", t);  // after a pause: a new step
    for (int value : {5, 6, 7}) {
        t += 100ms;
        // Three values 100 ms apart become one step, whose undo goes back to the limit before the
        // drag.
        editor.set_length_limit(ws, {TextKind::MaxChars}, value, t);  // a drag
    }
    frame();
    // Newest step first, each with the prefix expected just before it is undone. The undo of the
    // limit leaves "seoul" alone, and the undo of the switch leaves "seo".
    const std::vector<std::pair<const char*, std::string>> undone = {
        {"최대 글자 수 변경", "seoul"}, {"접두어 변경", "seoul"}, {"접두어 변경", "seou"},
        {"중복제거 변경", "seo"},       {"접두어 변경", "seo"}};
    for (const auto& [label, prefix] : undone) {
        SCOPED_TRACE(label);
        EXPECT_EQ(ws.options.prefix, prefix);
        EXPECT_EQ(editor.undo(ws), std::optional<std::string>(label));
    }
    // A new state serves as the reference, so the five undos must have restored every option and
    // not the prefix alone.
    EXPECT_EQ(dump(ws), dump(EditorState().ws));
    EXPECT_EQ(editor.undo(ws), std::nullopt);
}

TEST_F(EditorTest, EditsOutsideTheWorkspaceAreRefused) {
    const std::string before = dump(ws);
    // The indices here are each the first one past the end: there are patterns 0 and 1, pattern 1
    // has only slot 0, pattern 0 has slots 0 to 2, and there are groups 0 to 2. The last two calls
    // name fields that exist but are of the wrong kind for the function.
    editor.remove_pattern(ws, 2);
    editor.add_pattern_slot(ws, 2);
    editor.remove_pattern_slot(ws, 1, 1);
    editor.set_pattern_slot(ws, 0, 3, 0);
    editor.set_field_text(ws, group_name(3), "x", t);
    editor.set_field_text(ws, group_text(0), "x", t);  // keyword areas splice instead
    editor.set_length_limit(ws, {TextKind::Prefix}, 3, t);
    EXPECT_EQ(dump(ws), before);
    EXPECT_EQ(editor.history().undo_count(), 0u);
}

TEST_F(EditorTest, AFieldUndoingItsOwnTypingLeavesNoStepBehind) {
    // A step below the typing, to show that the field's undos stop at their own changes and leave
    // this one.
    editor.add_group(ws);
    type_in_group(0, "a\nb1");
    type_in_group(0, "a\nb12", 2s);  // two bursts, the first already recorded
    // The two are the added group and the burst ending in "a\nb1". The burst ending in "a\nb12" is
    // still open.
    ASSERT_EQ(editor.history().undo_count(), 2u);
    // The field takes all of its typing back, one undo at a time.
    for (const char* text : {"a\nb1", "a\nb"}) {
        // Announced before the text changes, so that the editor can tell the field's own undo from
        // new typing. The first one empties the open burst, the second takes back the recorded
        // one.
        editor.field_undo_coming(ws);
        type_in_group(0, text, 50ms);
    }
    frame();  // the field lets go
    ASSERT_EQ(editor.history().undo_count(), 1u);
    EXPECT_EQ(editor.undo(ws), std::optional<std::string>("그룹 추가"));
    EXPECT_EQ(ws.groups[0].text, "a\nb");
}

TEST_F(EditorTest, AFieldRedoAfterItsUndoKeepsTheTypingAsOneStep) {
    type_in_group(0, "a\nbQ");
    // Closes the burst, so the field's undo below meets a recorded step and not an open one.
    frame(2s);
    editor.field_undo_coming(ws);
    type_in_group(0, "a\nb");
    type_in_group(0, "a\nbQ");  // redone by the field
    frame();
    // The undo took the step away and the redo made it again, so there is neither an empty step
    // nor a second one.
    ASSERT_EQ(editor.history().undo_count(), 1u);
    editor.undo(ws);
    EXPECT_EQ(ws.groups[0].text, "a\nb");
}

TEST_F(EditorTest, TheTextBeforeAnActivationFrameEditIsUsed) {
    t += 1s;
    ws.groups[1].text = "xZ";  // the field got the keyboard and a key in one frame
    const std::string before = "x";
    // typing_in was not called while the group still held "x", so the caller passes the old text
    // along. The undo below depends on it.
    editor.text_changed(ws, group_text(1), t, &before);
    frame(2s);
    editor.undo(ws);
    EXPECT_EQ(ws.groups[1].text, "x");
}

TEST_F(EditorTest, ANewChangeDropsWhatWasUndone) {
    editor.add_group(ws);
    editor.undo(ws);
    // A direct change that only the next frame records; recording it is what drops the undone
    // group.
    ws.options.sort_enabled = true;
    frame();
    EXPECT_EQ(editor.redo(ws), std::nullopt);
    EXPECT_TRUE(ws.options.sort_enabled);
}

TEST_F(EditorTest, AWorkspaceChangedBehindItsBackClearsTheHistoryInsteadOfCorruptingIt) {
    type_in_group(0, "a\nbcdef");
    frame(2s);
    // The recorded step put "cdef" after the three bytes "a\nb". An empty text has no such place,
    // so undo must refuse and leave the text as it is.
    ws.groups[0].text = "";  // replaced without the editor
    EXPECT_EQ(editor.undo(ws), std::nullopt);
    EXPECT_EQ(ws.groups[0].text, "");
    EXPECT_EQ(editor.text_revisions(ws).size(), ws.groups.size());
    ws.groups.pop_back();  // a group removed without the editor
    // Zero is kept for "no revision known", which is why RevisionWatch accepts no zero from a
    // workspace the editor has seen.
    EXPECT_EQ(editor.text_revision(ws, 0), 0u) << "unknown: the caches compare the texts themselves";
    frame();
    EXPECT_EQ(editor.history().undo_count(), 0u);
    EXPECT_EQ(editor.text_revisions(ws).size(), ws.groups.size()) << "known again once the editor saw it";
}

TEST(WorkspaceHistoryLimits, TheOldestStepsGoFirstAndTheNewestAlwaysStays) {
    WorkspaceEditor editor({.max_bytes = 1 << 20, .max_steps = 1000});
    Workspace ws = workspace_of({""});
    editor.start_from(ws);
    const std::string block(300 * 1024, 'k');
    for (int i = 0; i < 8; ++i) editor.append_lines(ws, 0, block);
    EXPECT_LE(editor.history().bytes(), std::size_t{1} << 20);
    // Each step keeps about 307,200 added bytes. Three make 921,600, which fits into 1,048,576; a
    // fourth would make 1,228,800, so the five oldest are gone.
    EXPECT_EQ(editor.history().undo_count(), 3u);
    editor.replace(ws, workspace_of({""}), "reset");  // parks 2.4 MB: over the budget alone
    // The newest step stays even though it alone exceeds the limit, and everything older goes.
    EXPECT_EQ(editor.history().undo_count(), 1u);
    editor.undo(ws);
    // Eight blocks joined by seven line breaks, as the first one went into an empty group. Steps
    // dropped from the history have not changed the text.
    EXPECT_EQ(ws.groups[0].text.size(), 8 * block.size() + 7);
}

TEST(WorkspaceHistoryLimits, TwoHundredSmallStepsAreKept) {
    WorkspaceEditor editor;
    Workspace ws = workspace_of({""});
    editor.start_from(ws);
    Clock::time_point t{};
    for (int i = 0; i < 250; ++i) {
        // Longer than the pause that ends a burst, so time gives no reason to merge two flips.
        t += 2s;
        ws.options.dedup_enabled = !ws.options.dedup_enabled;
        editor.end_frame(ws, t);
    }
    EXPECT_EQ(editor.history().undo_count(), 250u);
}

TEST(WorkspaceHistoryLimits, AStepOfOptionsCountsThePatternsItSharesOnce) {
    Workspace ws = workspace_of({"a", "b", "c"});
    ws.patterns = std::vector<Pattern>(100'000, Pattern{0, 1, 2});
    // The size of the list's elements alone, used as a lower bound for what a step with one such
    // list must count.
    const std::size_t patterns = ws.patterns.size() * sizeof(Pattern);
    // Room for two such steps with the patterns once each, not twice.
    WorkspaceEditor editor({.max_bytes = 3 * patterns, .max_steps = 1000});
    editor.start_from(ws);
    editor.set_switch(ws, OptionSwitch::Sort, true);
    editor.set_switch(ws, OptionSwitch::Dedup, false);
    // Two steps with one list each come to about two of the three allowed. Counted twice per step
    // they would make four, and the first would be gone.
    EXPECT_EQ(editor.history().undo_count(), 2u);
    EXPECT_GE(editor.history().bytes(), 2 * patterns);
    editor.set_pattern_slot(ws, 7, 0, 2);  // before and after: two lists
    // This step keeps two lists. With even one older step the three lists and their bookkeeping
    // would pass the limit, so both older ones go.
    EXPECT_EQ(editor.history().undo_count(), 1u);
    editor.undo(ws);
    EXPECT_EQ(ws.patterns, std::vector<Pattern>(100'000, Pattern{0, 1, 2}));
}

TEST(WorkspaceHistoryLimits, AStepOfOneNameCountsTheNamesItSharesOnce) {
    Workspace ws = workspace_of(std::vector<std::string>(100'000, "k"));
    // Measured from the editor's own form of the names, so the limit follows that layout instead
    // of a fixed number.
    const std::size_t names = shape_of(ws).names.heap_bytes();
    // Room for two renames with the names once each, not twice.
    WorkspaceEditor editor({.max_bytes = 3 * names, .max_steps = 1000});
    editor.start_from(ws);
    Clock::time_point t{};
    // Two names far apart in the list, each changed in a frame of its own and so a step of its
    // own.
    for (std::size_t g : {10, 60'000}) {
        ws.groups[g].name = "지역";
        editor.end_frame(ws, t += 2s);
    }
    EXPECT_EQ(editor.history().undo_count(), 2u);
    EXPECT_GE(editor.history().bytes(), 2 * names);
    // Every name changes, so the new list can share nothing with the old one, and the step again
    // leaves no room for the older two.
    for (GroupData& group : ws.groups) group.name += "!";  // before and after: two lists
    editor.end_frame(ws, t += 2s);
    EXPECT_EQ(editor.history().undo_count(), 1u);
    editor.undo(ws);
    // The undo removes only the "!". The two renames can no longer be undone, but their results
    // stay in the workspace.
    EXPECT_EQ(ws.groups[10].name, "지역");
    EXPECT_EQ(ws.groups[60'000].name, "지역");
    EXPECT_EQ(ws.groups[99'999].name, default_group_name(100'000));
}

TEST(WorkspaceHistoryLimits, TypingInAHugeGroupStoresOnlyWhatChanged) {
    std::string big;
    // About 7.6 MB of text; a copy for each of the 200 steps would take some 1.5 GB.
    for (int i = 0; i < 550000; ++i) big += "keyword" + std::to_string(i) + "\n";
    Workspace ws = workspace_of({big, "x"});
    WorkspaceEditor editor;
    editor.start_from(ws);
    Clock::time_point t{};
    for (int burst = 0; burst < 200; ++burst) {
        // Two seconds between the edits make each one a burst, and so a step, of its own.
        t += 2s;
        editor.typing_in(ws, group_text(0), t);
        // Four bytes in the middle, so that nearly half of the text lies unchanged on either side
        // and must not be stored.
        ws.groups[0].text.insert(ws.groups[0].text.size() / 2, "new\n");
        editor.text_changed(ws, group_text(0), t);
        editor.end_frame(ws, t);
    }
    // Frames without reported typing close the last burst, which would otherwise be missing from
    // the count.
    editor.end_frame(ws, t + 2s);
    editor.end_frame(ws, t + 3s);  // the field has let go
    EXPECT_EQ(editor.history().undo_count(), 200u);
    // 1 MiB over 200 steps leaves about 5,200 bytes for each, far less than the group.
    EXPECT_LT(editor.history().bytes(), std::size_t{1} << 20) << "no copy of the group per step";
    for (int i = 0; i < 200; ++i) editor.undo(ws);
    EXPECT_EQ(ws.groups[0].text, big);
}

}  // namespace
}  // namespace kalvo
