// A pattern holds exactly the indices a vector would, across the move
// between in-place and heap storage, through copies, moves and every edit.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/combinator/pattern.hpp"

namespace kalvo {
namespace {

using Indices = std::vector<std::size_t>;

constexpr std::size_t kBig = std::size_t{1} << 32;  // the first index kept on the heap

Indices indices_of(const Pattern& p) { return Indices(p.begin(), p.end()); }

Pattern built(const Indices& values) {
    Pattern p;
    for (std::size_t v : values) p.push_back(v);
    return p;
}

// In place, at the limits of in-place storage, and on the heap for either
// reason (length, or an index of 2^32 or more anywhere).
const std::vector<Indices> kCases = {
    {},
    {0},
    {7, 7},
    {0, 1, 2},
    {kBig - 1, kBig - 1, kBig - 1},
    {0, 1, 2, 3},
    {kBig},
    {1, kBig, 2},
    {0, 1, UINT64_MAX},
    {UINT64_MAX, 0, 0, 0, 5, 6, 7, 8, 9},
};

TEST(Pattern, HoldsWhatAVectorHoldsHoweverItIsMade) {
    for (const Indices& want : kCases) {
        SCOPED_TRACE(::testing::PrintToString(want));
        const Pattern pushed = built(want);
        EXPECT_EQ(indices_of(pushed), want);
        EXPECT_EQ(pushed.size(), want.size());
        EXPECT_EQ(pushed.empty(), want.empty());
        EXPECT_EQ(Pattern(want.begin(), want.end()), pushed);
        Pattern set(want.size());
        for (std::size_t i = 0; i < want.size(); ++i) set.set(i, want[i]);
        EXPECT_EQ(set, pushed);
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(pushed[i], want[i]);
        if (!want.empty()) EXPECT_EQ(pushed.back(), want.back());
    }
}

TEST(Pattern, CopiesAndMovesKeepTheIndicesAndLeaveTheSourceAsPromised) {
    for (const Indices& want : kCases) {
        SCOPED_TRACE(::testing::PrintToString(want));
        Pattern source = built(want);
        Pattern copy = source;
        EXPECT_EQ(indices_of(copy), want);
        EXPECT_EQ(indices_of(source), want);
        Pattern assigned{9, 9, 9, 9, 9};  // on the heap before
        assigned = source;
        EXPECT_EQ(indices_of(assigned), want);
        const Pattern& self = assigned;
        assigned = self;
        EXPECT_EQ(indices_of(assigned), want);
        Pattern moved = std::move(source);
        EXPECT_EQ(indices_of(moved), want);
        EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
        Pattern move_assigned{kBig};
        move_assigned = std::move(moved);
        EXPECT_EQ(indices_of(move_assigned), want);
        source.push_back(4);  // a moved-from pattern is usable
        EXPECT_EQ(indices_of(source), Indices{4});
    }
}

TEST(Pattern, EditsMatchTheVectorEditsAtEveryPosition) {
    for (const Indices& start : kCases) {
        SCOPED_TRACE(::testing::PrintToString(start));
        for (std::size_t i = 0; i < start.size(); ++i) {
            Indices want = start;
            want.erase(want.begin() + static_cast<std::ptrdiff_t>(i));
            Pattern p = built(start);
            const auto at = static_cast<std::ptrdiff_t>(i);
            EXPECT_EQ(p.erase(p.begin() + at) - p.begin(), at);  // where the next index now is
            EXPECT_EQ(indices_of(p), want);
            for (std::size_t v : {std::size_t{0}, kBig, UINT64_MAX}) {
                Indices set_want = start;
                set_want[i] = v;
                Pattern q = built(start);
                q.set(i, v);
                EXPECT_EQ(indices_of(q), set_want);
            }
        }
        for (std::size_t n : {std::size_t{0}, std::size_t{2}, std::size_t{5}}) {
            Indices want = start;
            want.resize(n);
            Pattern p = built(start);
            p.resize(n);
            EXPECT_EQ(indices_of(p), want);
        }
        Pattern cleared = built(start);
        cleared.clear();
        EXPECT_EQ(cleared, Pattern{});
    }
}

TEST(Pattern, EqualityIsByIndicesWhereverTheyAreKept) {
    for (const Indices& a : kCases)
        for (const Indices& b : kCases) EXPECT_EQ(built(a) == built(b), a == b);
    // The same three indices, once on the heap after an erase, once in place.
    Pattern shrunk{0, 1, 2, 3};
    shrunk.erase(shrunk.end() - 1);
    EXPECT_EQ(shrunk, (Pattern{0, 1, 2}));
    EXPECT_NE(shrunk, (Pattern{0, 1, 3}));
    EXPECT_NE(shrunk, (Pattern{0, 1}));
}

TEST(Pattern, AMillionIndicesGrowOnTheHeap) {
    Pattern p;
    for (std::size_t i = 0; i < 1'000'000; ++i) p.push_back(i);
    ASSERT_EQ(p.size(), 1'000'000u);
    EXPECT_EQ(p[999'999], 999'999u);
    EXPECT_EQ(Pattern(p.begin(), p.end()), p);
    EXPECT_EQ(Pattern(1'000'000, 3)[500'000], 3u);
}

}  // namespace
}  // namespace kalvo
