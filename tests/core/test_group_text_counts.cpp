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

}  // namespace
}  // namespace kalvo
