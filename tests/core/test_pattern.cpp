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
    // On the heap at 32 bits an index up to the last that fits, at 64 once
    // one does not, wherever it stands.
    {kBig - 1, 0, kBig - 1, 1},
    {0, 1, 2, kBig},
    {kBig, 0, 1, 2, 3},
    {1, kBig - 1, kBig, kBig + 1, 0},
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

// The storage a pattern moves through as it grows: in place, then 32 bits
// an index on the heap, then 64 once an index needs them; every step keeps
// the indices, and a copy or a trim holds no more than the indices need.
TEST(Pattern, GrowsFromInPlaceTo32BitsTo64BitsKeepingEveryIndex) {
    struct Step {
        const char* what;
        std::size_t pushed;
        std::size_t width;      // bytes per index afterwards
        bool on_heap;
    };
    const Step steps[] = {
        {"in place", kBig - 1, 4, false},
        {"in place, two", 0, 4, false},
        {"in place, full", 7, 4, false},
        {"past three: 32-bit heap", 1, 4, true},
        {"more 32-bit", kBig - 1, 4, true},
        {"an index of 2^32: 64-bit heap", kBig, 8, true},
        {"after it", 2, 8, true},
    };
    Pattern p;
    Indices want;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        p.push_back(step.pushed);
        want.push_back(step.pushed);
        EXPECT_EQ(indices_of(p), want);
        EXPECT_EQ(p.width(), step.width);
        EXPECT_EQ(p.heap_bytes() != 0, step.on_heap);
        EXPECT_EQ(p.heap_bytes(), step.on_heap ? p.capacity() * step.width : 0u);
        Pattern trimmed = p;
        trimmed.shrink_to_fit();
        EXPECT_EQ(indices_of(trimmed), want);
        EXPECT_EQ(trimmed.heap_bytes(), step.on_heap ? want.size() * step.width : 0u);
    }
    // Setting an index of 2^32 widens a 32-bit pattern too; a copy of a
    // wide one whose large index went is 32-bit again.
    Pattern set{0, 1, 2, 3};
    set.set(2, kBig);
    EXPECT_EQ(indices_of(set), (Indices{0, 1, kBig, 3}));
    EXPECT_EQ(set.width(), 8u);
    set.set(2, 2);
    const Pattern copy = set;
    EXPECT_EQ(indices_of(copy), (Indices{0, 1, 2, 3}));
    EXPECT_EQ(copy.heap_bytes(), 4 * sizeof(std::uint32_t));
    // A trimmed pattern that fits in place goes back there.
    Pattern shrunk{0, 1, 2, 3, 4};
    shrunk.resize(2);
    shrunk.shrink_to_fit();
    EXPECT_EQ(indices_of(shrunk), (Indices{0, 1}));
    EXPECT_EQ(shrunk.heap_bytes(), 0u);
}

TEST(Pattern, AMillionIndicesGrowOnTheHeap) {
    Pattern p;
    for (std::size_t i = 0; i < 1'000'000; ++i) p.push_back(i);
    ASSERT_EQ(p.size(), 1'000'000u);
    EXPECT_EQ(p[999'999], 999'999u);
    EXPECT_EQ(Pattern(p.begin(), p.end()), p);
    EXPECT_EQ(Pattern(1'000'000, 3)[500'000], 3u);
    // Every index fits in 32 bits: 4 bytes each, exactly once trimmed or
    // made at its size.
    p.shrink_to_fit();
    EXPECT_EQ(p.heap_bytes(), 4'000'000u);
    EXPECT_EQ(Pattern(1'000'000, 3).heap_bytes(), 4'000'000u);
    EXPECT_EQ(Pattern(p.begin(), p.end()).heap_bytes(), 4'000'000u);
}

}  // namespace
}  // namespace kalvo
