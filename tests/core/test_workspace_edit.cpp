// Tests of the structural workspace edits: adding and removing groups and
// adding patterns, with the pattern rewrites they imply.
#include <gtest/gtest.h>

#include <vector>

#include "core/combinator/workspace_edit.hpp"

namespace kalvo {
namespace {

// Group i is named "n" plus i and holds "t" plus i, so its origin stays visible after groups move.
// Patterns are taken unchecked, which lets tests pass indices that no group has.
Workspace with_groups(std::size_t n, std::vector<Pattern> patterns) {
    Workspace ws;
    for (std::size_t i = 0; i < n; ++i) ws.groups.push_back({std::string("n").append(std::to_string(i)), std::string("t").append(std::to_string(i))});
    ws.patterns = std::move(patterns);
    return ws;
}

TEST(WorkspaceEdit, AddGroupGrowsOnlyTheFirstPattern) {
    // The new group's index equals the old group count: with three groups, {0, 1, 2} gains a 3. An
    // empty first pattern still receives it, but no pattern is created where there was none.
    struct Case {
        std::size_t groups;
        std::vector<Pattern> before, after;
    } cases[] = {
        {3, {{0, 1, 2}, {1}}, {{0, 1, 2, 3}, {1}}},
        {3, {}, {}},
        {0, {}, {}},
        {0, {{}}, {{0}}},
        {2, {{1, 1}}, {{1, 1, 2}}},
    };
    for (const auto& c : cases) {
        Workspace ws = with_groups(c.groups, c.before);
        add_group(ws);
        ASSERT_EQ(ws.groups.size(), c.groups + 1);
        // The number in the name is the new count, one more than the group's index.
        EXPECT_EQ(ws.groups.back().name, std::string("그룹 ").append(std::to_string(c.groups + 1)));
        EXPECT_EQ(ws.groups.back().text, "");
        EXPECT_EQ(ws.patterns, c.after);
    }
}

TEST(WorkspaceEdit, RemoveGroupRewritesPatterns) {
    struct Case {
        const char* name;
        std::size_t groups, removed;
        // First case, removing 1: {0, 1, 2, 3} loses the 1 and its higher indices drop by one,
        // giving {0, 1, 2}; {1, 1} ends up empty and is deleted; {3, 1} becomes {2}. If no pattern
        // survives, a single {0} takes their place.
        std::vector<Pattern> before, after;
    } cases[] = {
        {"drop, renumber, delete emptied", 4, 1, {{0, 1, 2, 3}, {1, 1}, {3, 1}}, {{0, 1, 2}, {2}}},
        {"every pattern emptied leaves [0]", 3, 2, {{2}, {2, 2}}, {{0}}},
        {"no patterns leaves [0]", 2, 0, {}, {{0}}},
        {"empty patterns are deleted too", 3, 0, {{}, {1, 2}}, {{0, 1}}},
        {"stale indices above the count shift down", 2, 0, {{5, 0, 1}}, {{4, 0}}},
        {"last group", 3, 2, {{0, 1}, {2, 0}}, {{0, 1}, {0}}},
    };
    for (const auto& c : cases) {
        Workspace ws = with_groups(c.groups, c.before);
        remove_group(ws, c.removed);
        EXPECT_EQ(ws.patterns, c.after) << c.name;
        ASSERT_EQ(ws.groups.size(), c.groups - 1) << c.name;
    }
}

TEST(WorkspaceEdit, RemoveGroupKeepsOtherNamesAndTexts) {
    Workspace ws = with_groups(3, {{0, 1, 2}});
    ws.groups[0].name = "그룹 1";
    ws.groups[2].name = "그룹 3";
    remove_group(ws, 1);
    ASSERT_EQ(ws.groups.size(), 2u);
    EXPECT_EQ(ws.groups[0].name, "그룹 1");
    // Only pattern indices are renumbered; the group now in second place keeps its old name and
    // its text "t2".
    EXPECT_EQ(ws.groups[1].name, "그룹 3");
    EXPECT_EQ(ws.groups[1].text, "t2");
}

TEST(WorkspaceEdit, RemoveOutOfRangeGroupChangesNothing) {
    Workspace ws = with_groups(2, {{0, 1}});
    // With two groups, 2 is the first index out of range.
    remove_group(ws, 2);
    EXPECT_EQ(ws.groups.size(), 2u);
    EXPECT_EQ(ws.patterns, (std::vector<Pattern>{{0, 1}}));
}

TEST(WorkspaceEdit, AddPatternNamesEveryGroup) {
    Workspace ws = with_groups(3, {{1}});
    add_pattern(ws);
    // The new pattern goes at the end and the existing one stays as it was. Without groups, the
    // pattern added is empty.
    EXPECT_EQ(ws.patterns, (std::vector<Pattern>{{1}, {0, 1, 2}}));
    Workspace none = with_groups(0, {});
    add_pattern(none);
    EXPECT_EQ(none.patterns, std::vector<Pattern>{{}});
}

}  // namespace
}  // namespace kalvo
