// Copies of a pattern list share it until one changes; a change never shows
// in another copy, and a list nobody else holds changes in place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/combinator/pattern_list.hpp"

namespace kalvo {
namespace {

using Patterns = std::vector<Pattern>;

// The same change in two forms: on_list works on the list under test, on_vector on a plain vector
// that serves as the model, so the expected result is computed and not written out for each edit.
struct Edit {
    const char* name;
    std::function<void(PatternList&)> on_list;
    std::function<void(Patterns&)> on_vector;
};

// Each edit has to be valid on the three-pattern starting lists below: erase_at(0) and pop_back
// need a pattern to remove, and edit()[1].set(0, 9) needs a second pattern with at least one
// index.
const std::vector<Edit> kEdits = {
    {"push_back", [](PatternList& l) { l.push_back({4}); }, [](Patterns& v) { v.push_back({4}); }},
    {"pop_back", [](PatternList& l) { l.pop_back(); }, [](Patterns& v) { v.pop_back(); }},
    {"erase_at", [](PatternList& l) { l.erase_at(0); }, [](Patterns& v) { v.erase(v.begin()); }},
    {"assign", [](PatternList& l) { l.assign(2, {7}); }, [](Patterns& v) { v.assign(2, {7}); }},
    {"clear", [](PatternList& l) { l.clear(); }, [](Patterns& v) { v.clear(); }},
    {"edit", [](PatternList& l) { l.edit()[1].set(0, 9); }, [](Patterns& v) { v[1].set(0, 9); }},
};

TEST(PatternList, AChangeOfOneCopyNeverShowsInAnother) {
    const Patterns start = {{0, 1}, {2}, {1, 1, 1, 1}};
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        const PatternList original(start);
        PatternList copy = original;
        EXPECT_TRUE(copy.shares(original));
        // Equal addresses show that one vector stands behind both lists; equal contents alone
        // would also hold after a deep copy.
        EXPECT_EQ(&copy.list(), &original.list());
        edit.on_list(copy);
        Patterns want = start;
        edit.on_vector(want);
        EXPECT_EQ(copy.list(), want);
        EXPECT_EQ(original.list(), start);
        EXPECT_FALSE(copy.shares(original));
        // Each edit in the table changes start, so both sides are false here. For instance edit
        // turns {2} into {9}. Taking the answer from the vectors ties the list's == to a
        // comparison by content.
        EXPECT_EQ(copy == original, want == start);
    }
}

TEST(PatternList, AListNobodyElseHoldsChangesInPlace) {
    for (const Edit& edit : kEdits) {
        // Building a std::string makes this compare characters; two const char pointers would be
        // compared by address.
        if (edit.name == std::string("clear")) continue;  // clearing lets the list go
        SCOPED_TRACE(edit.name);
        PatternList list(Patterns{{0, 1}, {2}, {3}});
        const std::vector<Pattern>* before = &list.list();
        {
            // While gone lives the list is shared. Its end at the closing brace must give list
            // sole hold again, or the edit would move to a new vector and the address check would
            // fail.
            const PatternList gone = list;  // a copy let go before the change
        }
        edit.on_list(list);
        EXPECT_EQ(&list.list(), before);
    }
}

TEST(PatternList, EveryEmptyListIsEqualAndReadsAsEmpty) {
    // Two ways to become empty: clear() lets the shared vector go, while pop_back() removes the
    // last pattern. Neither way may be told from a default-constructed list.
    PatternList cleared{{0}};
    cleared.clear();
    PatternList emptied{{0}};
    emptied.pop_back();
    for (const PatternList& empty : {PatternList(), PatternList(Patterns{}), cleared, emptied}) {
        EXPECT_TRUE(empty.empty());
        EXPECT_EQ(empty.begin(), empty.end());
        EXPECT_TRUE(static_cast<const Patterns&>(empty).empty());
        EXPECT_EQ(empty, PatternList());
        EXPECT_NE(empty, PatternList({{0}}));
    }
    PatternList grown;
    grown.push_back({1, 2});
    EXPECT_EQ(grown, (Patterns{{1, 2}}));
}

TEST(PatternList, SeparateListsCompareByTheirPatterns) {
    EXPECT_EQ(PatternList({{0, 1}, {2}}), PatternList({{0, 1}, {2}}));
    EXPECT_NE(PatternList({{0, 1}, {2}}), PatternList({{0, 1}, {3}}));
    EXPECT_NE(PatternList({{0, 1}}), PatternList({{0, 1}, {2}}));
}

}  // namespace
}  // namespace kalvo
