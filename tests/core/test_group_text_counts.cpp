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
        {"after a line feed added to one line", "a", "a\nc\nd", "c\nd", true},
        {"one line changed since, the tail after a line feed", "q", "b\nc", "c", false},
        {"whole, over one line", "a", "x\ny", "x\ny", true},
    };
    // Counted last without a revision, or with one (a text of one line is
    // then kept in its group's record).
    for (const std::uint64_t revision : {std::uint64_t{0}, std::uint64_t{7}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what + std::string(revision != 0 ? ", of a known revision" : ""));
            GroupTextCounts counts;
            counts.of(0, c.kept, revision);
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

// `edit` applied to group `g` and reported to the editor, which gives the
// text a new revision.
void edit_and_report(std::vector<GroupData>& groups, GroupTextCounts& counts, std::uint64_t& version,
                     std::vector<std::uint64_t>& revisions, std::size_t g, const TextEdit& edit) {
    counts.apply(g, groups[g].text, edit);
    counts.revised(g, revisions[g], 9);
    revisions[g] = 9;
    ++version;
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
        {"a line feed typed into the text of one line, reported",
         [](auto& groups, auto& counts, auto& version, auto& revisions) {
             edit_and_report(groups, counts, version, revisions, 1, {1, 0, "\nw\nv\nu"});
         }},
        {"the line feed of a text of two lines taken out, reported",
         [](auto& groups, auto& counts, auto& version, auto& revisions) {
             edit_and_report(groups, counts, version, revisions, 0, {1, 1, ""});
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

namespace kalvo {
namespace {

// What counting `text` afresh gives, to compare with counts kept.
struct Fresh {
    explicit Fresh(const std::string& text) : counts(counter.of(0, text)), starts(counter.line_starts(0)) {}
    GroupTextCounts counter;
    GroupTextCounts::Counts counts;
    std::vector<std::size_t> starts;
};

void expect_as_counted_afresh(GroupTextCounts& counts, std::size_t index, const std::string& text,
                              std::uint64_t revision) {
    const Fresh fresh(text);
    const GroupTextCounts::Counts got = counts.of(index, text, revision);
    EXPECT_EQ(got.keywords, fresh.counts.keywords);
    EXPECT_EQ(got.lines, fresh.counts.lines);
    EXPECT_EQ(counts.kept(index).keywords, fresh.counts.keywords);
    EXPECT_EQ(counts.kept(index).lines, fresh.counts.lines);
    EXPECT_EQ(counts.line_starts(index), fresh.starts);
}

// A group's text goes through every form its counts are kept in: one short
// line of a known revision (a record of its own), several lines, a long
// line, an unknown revision, a revision past what a record holds. Each
// step gives what counting afresh gives, and the generation moves only
// when the text was changed by anything but an edit followed here.
TEST(GroupTextCounts, ATextKeepsItsCountsInEveryFormItMovesThrough) {
    constexpr std::uint64_t kFar = std::uint64_t{1} << 50;  // past the 48 bits of a record
    struct Step {
        const char* what;
        std::uint64_t revision;
        std::string text;  // the new text when `edit` is empty
        TextEdit edit{};   // followed with apply(), then reported as `revision`
        bool new_generation;
    };
    const std::vector<Step> steps = {
        {"one short line", 2, "a", {}, true},
        {"a line feed typed: several lines", 3, "", {1, 0, "\nb"}, false},
        {"the line feed taken back: one line again", 4, "", {1, 2, ""}, false},
        {"a new revision of the same text", 5, "a", {}, false},
        {"another text of the same length", 6, "b", {}, true},
        {"a blank one of the same length", 7, " ", {}, true},
        {"the revision unknown, the text the same", 0, " ", {}, false},
        {"the revision unknown, another text of the same length", 0, "c", {}, true},
        {"known again", 8, "c", {}, false},
        {"a line too long for a record", 9, std::string(70'000, 'x'), {}, true},
        {"a line feed typed in it", 10, "", {35'000, 0, "\n"}, false},
        {"a short line again", 11, "xy", {}, true},
        {"a revision past a record's", kFar, "xy", {}, false},
        {"typed in at that revision", kFar + 1, "", {0, 0, "z\n"}, false},
        {"the line feed taken back", kFar + 2, "", {1, 1, ""}, false},
        {"a small revision again", 12, "zxy", {}, false},
        {"emptied", 13, "", {}, true},
    };
    GroupTextCounts counts;
    std::string text;
    std::uint64_t revision = 1;
    counts.new_frame();
    counts.of(0, text, revision);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t generation = counts.generation(0);
        counts.new_frame();
        if (!step.edit.inserted.empty() || step.edit.erased > 0) {
            counts.apply(0, text, step.edit);
            counts.revised(0, revision, step.revision);
        } else {
            text = step.text;
        }
        revision = step.revision;
        expect_as_counted_afresh(counts, 0, text, revision);
        EXPECT_EQ(counts.generation(0) != generation, step.new_generation);
        // Asked again in the next frame: the same, with nothing counted again.
        const std::uint64_t after = counts.generation(0);
        counts.new_frame();
        expect_as_counted_afresh(counts, 0, text, revision);
        EXPECT_EQ(counts.generation(0), after);
    }
}

// Edits, new texts, added and removed groups and frames of unknown
// revisions, in a long mixed run over a few groups: the kept counts, the
// line starts and the summary always agree with counting afresh, and a
// generation moves when a text was replaced by another, not when it was
// edited here.
TEST(GroupTextCounts, AMixedRunOverSeveralGroupsAgreesWithACountAfresh) {
    const std::vector<std::string> texts = {"", "a", " ", "a\nb", "x\n\ny\n", std::string(70'000, 'k'), "가 나"};
    const std::vector<std::string> inserts = {"q", "\n", " w\n", "\n\n", "가"};
    std::vector<GroupData> groups = {{"1", "a"}, {"2", "p\nq"}, {"3", ""}};
    std::vector<std::uint64_t> revisions = {1, 2, 3};
    std::uint64_t last_revision = 3, version = 1;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::size_t below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>(seed >> 8) % below;
    };
    GroupTextCounts counts;
    counts.new_frame();
    counts.summary(groups, revisions, version);
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::size_t g = next(groups.size());
        std::string& text = groups[g].text;
        const std::uint64_t generation = counts.generation(g);
        bool replaced = false, edited = false;
        switch (next(5)) {
            case 0:
            case 1: {  // an edit followed here and reported
                const std::size_t at = next(text.size() + 1);
                const std::size_t erased = next(std::min<std::size_t>(text.size() - at, 3) + 1);
                counts.apply(g, text, {at, erased, next(2) == 0 ? std::string() : inserts[next(inserts.size())]});
                counts.revised(g, revisions[g], ++last_revision);
                revisions[g] = last_revision;
                edited = true;
                break;
            }
            case 2: {  // another text from the editor
                const std::string before = text;
                text = texts[next(texts.size())];
                revisions[g] = ++last_revision;
                replaced = text != before;
                break;
            }
            case 3:  // a group added or the last one removed
                if (groups.size() > 1 && next(2) == 0) {
                    groups.pop_back();
                    revisions.pop_back();
                } else {
                    groups.push_back({"n", texts[next(texts.size())]});
                    revisions.push_back(++last_revision);
                }
                break;
            default:  // every text given new revisions, unchanged
                for (std::uint64_t& r : revisions) r = ++last_revision;
                break;
        }
        ++version;
        counts.new_frame();
        const bool unknown = next(6) == 0;
        const GroupTextCounts::Summary& summary =
            counts.summary(groups, unknown ? std::span<const std::uint64_t>() : revisions, version);
        std::uint64_t total = 0;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            SCOPED_TRACE(i);
            const Fresh fresh(groups[i].text);
            total += fresh.counts.keywords;
            EXPECT_EQ(summary.keywords[i], fresh.counts.keywords);
            EXPECT_EQ(counts.kept(i).lines, fresh.counts.lines);
            EXPECT_EQ(counts.line_starts(i), fresh.starts);
        }
        EXPECT_EQ(summary.keywords.size(), groups.size());
        EXPECT_EQ(summary.total_keywords, total);
        if (replaced) EXPECT_NE(counts.generation(g), generation);
        // (Without revisions, an edited text is told by its hash, which an
        // edit followed under a revision leaves unmade: it is counted again.)
        if (edited && !unknown) EXPECT_EQ(counts.generation(g), generation);
    }
}

// The patterns' expected counts read the kept counts in place, whether
// the groups outnumber the patterns or the patterns the groups.
TEST(GroupTextCounts, ExpectedCountsFromTheKeptCountsAgreeWithThoseFromTheTexts) {
    const std::vector<GroupData> groups = {
        {"1", "a"}, {"2", "a\nb\nc"}, {"3", ""}, {"4", std::string(70'000, 'k') + "\nm"}, {"5", "x\ny"}};
    const std::vector<std::uint64_t> revisions = {1, 2, 3, 4, 5};
    const std::vector<std::vector<Pattern>> lists = {
        {{0, 1, 4}},
        {{1, 3}, {2}, {0, 0, 1}, {4, 1}, {3, 3, 3}, {9, 1}, {2, 4}},
    };
    GroupTextCounts counts;
    const GroupTextCounts::Summary& summary = counts.summary(groups, revisions, 1);
    for (const std::vector<Pattern>& patterns : lists) {
        SCOPED_TRACE(patterns.size());
        EXPECT_EQ(expected_count(summary.keywords, patterns), expected_count(groups, patterns));
        for (const Pattern& pattern : patterns) EXPECT_EQ(expected_count(summary.keywords, pattern), expected_count(groups, pattern));
    }
}

// Counts moved elsewhere (the window's state made anew) give a summary
// that reads them where they are now.
TEST(GroupTextCounts, MovedCountsGiveASummaryOfTheirOwn) {
    const std::vector<GroupData> groups = {{"1", "a\nb"}, {"2", "x"}};
    const std::vector<std::uint64_t> revisions = {1, 2};
    GroupTextCounts counts;
    counts.summary(groups, revisions, 1);
    GroupTextCounts moved = std::move(counts);
    const GroupTextCounts::Summary& summary = moved.summary(groups, revisions, 1);
    EXPECT_EQ(summary.keywords.to_vector(), (std::vector<std::uint64_t>{2, 1}));
    EXPECT_EQ(summary.most_lines_outside(1, 2), 2u);
}

}  // namespace
}  // namespace kalvo
