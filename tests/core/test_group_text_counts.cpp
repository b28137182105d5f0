// The editor's kept counts follow every change of a text, including one
// that keeps its length, and agree with what a run reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/combinator/engine.hpp"
#include "core/combinator/group_text_counts.hpp"

namespace kalvo {
namespace {

TEST(GroupTextCounts, FollowEveryEditOfAText) {
    // One group's text edited step by step, as typing and pasting do.
    const std::vector<std::string> steps = {
        "", "a", "a\n", "a\nb", "a b", "a\n\n  \nb\n", "a\nc", "", "가\n나\n다", "가\n나\n라", std::string(3, '\n'),
    };
    GroupTextCounts counts;
    for (const std::string& text : steps) {
        SCOPED_TRACE(text);
        const GroupTextCounts::Counts& c = counts.of(0, text);
        EXPECT_EQ(c.keywords, parse_keywords(text).size());
        EXPECT_EQ(c.lines, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    }
}

TEST(GroupTextCounts, EveryGroupKeepsItsOwnAndRemovedGroupsAreForgotten) {
    std::vector<GroupData> groups = {{"1", "a\nb"}, {"2", "x"}, {"3", "p\nq\nr"}};
    GroupTextCounts counts;
    EXPECT_EQ(counts.keyword_counts(groups), (std::vector<std::uint64_t>{2, 1, 3}));
    groups.erase(groups.begin());  // the others move up one place
    EXPECT_EQ(counts.keyword_counts(groups), (std::vector<std::uint64_t>{1, 3}));
    groups.push_back({"4", ""});
    EXPECT_EQ(counts.keyword_counts(groups), (std::vector<std::uint64_t>{1, 3, 0}));
    EXPECT_EQ(counts.of(2, "").lines, 1u);
}

// Edits followed line by line give what counting the edited text afresh
// gives: keywords, lines and every line start.
TEST(GroupTextCounts, AppliedEditsAgreeWithACountAfresh) {
    struct Case {
        std::string text;
        TextEdit edit;
    };
    const std::vector<Case> cases = {
        {"", {0, 0, "a"}},
        {"a\nb", {1, 0, "x"}},            // typed inside a keyword
        {"a\nb", {1, 1, ""}},             // Backspace joins two lines
        {"a\n\nb", {2, 0, "c"}},          // an empty line becomes a keyword
        {"a\nb\nc", {0, 5, "z"}},         // everything replaced
        {"ab\ncd", {1, 2, "\n\n  x\n"}},  // a paste of several lines across a line feed
        {"a\nb\n", {4, 0, "c\nd"}},       // at the very end
        {"가\n나", {3, 1, " "}},          // a line feed replaced by a space
        {"  \n\t\nx", {0, 2, "y"}},       // blank lines around
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " | " + c.edit.inserted);
        GroupTextCounts followed;
        followed.of(0, c.text);
        std::string text = c.text;
        followed.apply(0, text, c.edit);
        std::string expected_text = c.text;
        apply_edit(expected_text, c.edit);
        EXPECT_EQ(text, expected_text);
        GroupTextCounts fresh;
        const GroupTextCounts::Counts expected = fresh.of(0, text);
        EXPECT_EQ(followed.kept(0).keywords, expected.keywords);
        EXPECT_EQ(followed.kept(0).lines, expected.lines);
        EXPECT_EQ(followed.line_starts(0), fresh.line_starts(0));
    }
}

// A text counted ahead (a table split on a worker) is taken whole or after
// the text counted last, and gives what counting afresh gives; a tail after
// a head that changed since it was counted (told by its hash) is left to be
// counted.
TEST(GroupTextCounts, TextsCountedAheadAgreeWithACountAfresh) {
    struct Case {
        const char* what;
        std::string kept, text, tail;
        bool adopted;
    };
    const std::vector<Case> cases = {
        {"whole", "old\nx", "가\n\n나", "가\n\n나", true},
        {"after a line feed the text ended in", "a\nb\n", "a\nb\nc\nd", "c\nd", true},
        {"after a line feed added", "a\nb", "a\nb\nc\n d", "c\n d", true},
        {"after a blank line added", "a\n", "a\n\nc", "c", true},
        {"onto the last line", "a\nb", "a\nbc", "c", false},
        {"the head changed in place since", "a\nq", "a\nb\nc", "c", false},
        {"the head changed, the tail at its old end", "a\nq\n", "a\nb\nc", "c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupTextCounts counts;
        counts.of(0, c.kept);
        const std::uint64_t generation = counts.generation(0);
        // Within one frame what adopt() leaves is taken as it is, unhashed.
        counts.new_frame();
        counts.adopt(0, c.text, GroupTextCounts::count(c.tail));
        EXPECT_EQ(counts.generation(0) != generation, c.adopted);
        GroupTextCounts fresh;
        const GroupTextCounts::Counts expected = fresh.of(0, c.text);
        // Whatever was adopted or not, asking for the text's counts is right.
        const GroupTextCounts::Counts got = counts.of(0, c.text);
        EXPECT_EQ(got.keywords, expected.keywords);
        EXPECT_EQ(got.lines, expected.lines);
        EXPECT_EQ(counts.line_starts(0), fresh.line_starts(0));
        if (c.adopted) {
            EXPECT_EQ(counts.generation(0), generation + 1) << "taken, not counted again";
            counts.new_frame();  // hashed again: the hash adopt() kept is the text's
            counts.of(0, c.text);
            EXPECT_EQ(counts.generation(0), generation + 1) << "not counted again in the next frame";
        }
    }
}
}  // namespace
}  // namespace kalvo

namespace kalvo {
namespace {

// Within a frame a text checked once is taken as it was while it stays in
// place with its length; a new frame checks it again, and a moved or
// resized text is checked at once.
TEST(GroupTextCounts, AFrameChecksEachTextOnceAndTheNextAgain) {
    GroupTextCounts counts;
    std::string text = "a\nb";
    counts.new_frame();
    EXPECT_EQ(counts.of(0, text).keywords, 2u);
    text += "\nc";  // resized
    EXPECT_EQ(counts.of(0, text).keywords, 3u);
    text[0] = ' ';  // in place, same length: seen from the next frame on
    counts.new_frame();
    EXPECT_EQ(counts.of(0, text).keywords, 2u);
    std::string moved = "x\ny\nz";  // same length, elsewhere
    EXPECT_EQ(counts.of(0, moved).keywords, 3u);
}

// With the editor's revisions: a text of the revision counted last is not
// looked at again, a new revision gets the text checked (and recounted when
// it differs, at the same length too), and edits applied and then reported
// as a new revision (revised) are taken without a count.
TEST(GroupTextCounts, ARevisionTellsAChangedTextAndEditsFollowedKeepTheirCounts) {
    struct Case {
        const char* what;
        bool reported;          // revised() called after the edit
        bool changed_back;      // then changed in place to other content of the same length
        std::uint64_t keywords; // what of() gives afterwards
        bool counted_again;
    };
    const std::vector<Case> cases = {
        {"an edit reported", true, false, 3, false},
        {"an edit not reported", false, false, 3, true},
        {"reported, then changed back to the same length", true, true, 1, true},
        {"not reported, then changed back to the same length", false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupTextCounts counts;
        std::string text = "a\nb";
        counts.new_frame();
        EXPECT_EQ(counts.of(0, text, 1).keywords, 2u);
        counts.new_frame();
        counts.apply(0, text, {3, 0, "\nc"});
        if (c.reported) counts.revised(0, 1, 2);
        std::uint64_t revision = 2;
        if (c.changed_back) {
            text = "a b c";  // in place (the same buffer), the same length, one keyword
            revision = 3;
        }
        const std::uint64_t generation = counts.generation(0);
        counts.new_frame();
        EXPECT_EQ(counts.of(0, text, revision).keywords, c.keywords);
        EXPECT_EQ(counts.generation(0) != generation, c.counted_again);
        EXPECT_EQ(counts.of(0, text, revision).lines, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        counts.new_frame();
        EXPECT_EQ(counts.of(0, text, revision).keywords, c.keywords);
    }
}

// All the groups' counts at once, kept while nothing says a text changed:
// every way a text can change through the editor, or a new list of groups,
// gives the summary of the texts as they are.
TEST(GroupTextCounts, TheSummaryFollowsEveryReportedChange) {
    struct Case {
        const char* what;
        void (*change)(std::vector<GroupData>& groups, GroupTextCounts& counts, std::uint64_t& version,
                       std::vector<std::uint64_t>& revisions);
    };
    const std::vector<Case> cases = {
        {"a new revision of one text",
         [](auto& groups, auto&, auto& version, auto& revisions) {
             groups[1].text = "x\ny\nz\nw";
             revisions[1] = 9;
             ++version;
         }},
        {"an edit applied here, not yet reported",
         [](auto& groups, auto& counts, auto&, auto&) { counts.apply(1, groups[1].text, {0, 0, "w\n"}); }},
        {"another list of groups moved in (a load)",
         [](auto& groups, auto&, auto&, auto&) {
             groups = std::vector<GroupData>{{"1", "a"}, {"2", "x\ny\nz"}, {"3", "p\nq\nr\ns\nt"}};
         }},
        {"a group removed",
         [](auto& groups, auto&, auto& version, auto& revisions) {
             groups.erase(groups.begin());
             revisions.erase(revisions.begin());
             ++version;
         }},
        {"revisions unknown",
         [](auto& groups, auto&, auto&, auto& revisions) {
             groups[0].text += "\nc";
             revisions.clear();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GroupData> groups = {{"1", "a\nb"}, {"2", "x"}, {"3", "p\nq\nr"}};
        groups.reserve(8);  // the list stays in place unless a case makes a new one
        std::vector<std::uint64_t> revisions = {1, 2, 3};
        std::uint64_t version = 5;
        GroupTextCounts counts;
        counts.new_frame();
        EXPECT_EQ(counts.summary(groups, revisions, version).total_keywords, 6u);
        c.change(groups, counts, version, revisions);
        counts.new_frame();
        const GroupTextCounts::Summary& summary = counts.summary(groups, revisions, version);
        GroupTextCounts fresh;
        EXPECT_EQ(summary.keywords.to_vector(), fresh.keyword_counts(groups));
        std::uint64_t total = 0;
        std::size_t most = 0;
        for (const GroupData& g : groups) {
            total += parse_keywords(g.text).size();
            most = std::max<std::size_t>(most, static_cast<std::size_t>(std::count(g.text.begin(), g.text.end(), '\n')) + 1);
        }
        EXPECT_EQ(summary.total_keywords, total);
        EXPECT_EQ(summary.most_lines_outside(0, 0), most);
    }
}

// The tallest group outside the drawn columns, for every range of them.
TEST(GroupTextCounts, TheMostLinesOutsideARange) {
    const std::vector<GroupData> groups = {{"1", "a"}, {"2", "a\nb\nc\nd"}, {"3", "a\nb"}, {"4", "a\nb\nc"}};
    GroupTextCounts counts;
    const GroupTextCounts::Summary& summary = counts.summary(groups, {}, 0);
    const struct {
        std::size_t first, last, most;
    } cases[] = {{0, 0, 4}, {0, 4, 0}, {1, 2, 3}, {0, 2, 3}, {2, 4, 4}, {3, 4, 4}, {1, 4, 1}, {2, 99, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        EXPECT_EQ(summary.most_lines_outside(c.first, c.last), c.most);
    }
}

}  // namespace
}  // namespace kalvo
