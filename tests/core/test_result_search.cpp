// Find in results: which entries hold a text, the match position and the
// next / previous match with wrap-around, across many slices and cores,
// and a cancelled search.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "core/combinator/background_search.hpp"
#include "core/combinator/result_search.hpp"

namespace kalvo {
namespace {

ResultList list_of(std::initializer_list<std::string_view> entries) {
    ResultList list;
    for (auto e : entries) list.push_back(e);
    return list;
}

TEST(ResultSearch, MarksEntriesHoldingTheTextByteForByte) {
    const ResultList list = list_of({"서울 맛집", "부산 맛집", "서울역", "x", "Seoul", "seoul 서울"});
    struct Case {
        std::string_view needle;
        std::vector<std::size_t> found;
    };
    // "seoul" finds entry 5 but not "Seoul", so case counts. "울 맛" matches across the space, and
    // an empty needle finds nothing rather than everything.
    const Case cases[] = {
        {"서울", {0, 2, 5}}, {"맛집", {0, 1}}, {"seoul", {5}}, {"없음", {}}, {"", {}}, {"울 맛", {0}},
    };
    for (const Case& c : cases) {
        MatchSet m;
        ASSERT_TRUE(search_results(list, c.needle, m));
        EXPECT_EQ(m.count(), c.found.size()) << c.needle;
        // Every index is checked, not just the expected ones, so a wrongly marked entry fails as
        // well as a missed one.
        for (std::size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(m.contains(i), std::find(c.found.begin(), c.found.end(), i) != c.found.end()) << c.needle << i;
    }
}

// rank(i) is the number of matches before entry i, so for a match it is its zero-based position.
// Index 6, one past the last entry, is accepted and gives the full count, 3.
TEST(ResultSearch, PositionAndNeighboursWrapAround) {
    const ResultList list = list_of({"a", "xb", "c", "xd", "e", "xf"});
    MatchSet m;
    search_results(list, "x", m);
    ASSERT_EQ(m.count(), 3u);
    EXPECT_EQ(m.rank(1), 0u);
    EXPECT_EQ(m.rank(3), 1u);
    EXPECT_EQ(m.rank(5), 2u);
    EXPECT_EQ(m.rank(6), 3u);
    EXPECT_EQ(m.next_from(0), 1u);
    EXPECT_EQ(m.next_from(2), 3u);
    EXPECT_EQ(m.next_from(6), 1u);   // past the end: wraps to the first
    EXPECT_EQ(m.previous_from(4), 3u);
    EXPECT_EQ(m.previous_from(0), 5u);  // before the first: wraps to the last
    MatchSet none;
    search_results(list, "zz", none);
    // With no match there is nothing to wrap to: the result tests false, and callers must check it
    // before using it as an index.
    EXPECT_FALSE(none.next_from(0));
    EXPECT_FALSE(none.previous_from(3));
}

TEST(ResultSearch, BigListsAcrossSlicesAndWordsAgreeWithAPlainScan) {
    // Matches on word and slice edges: every 4,093rd entry, plus the last.
    ResultList list;
    // 4,093 is 3 short of a multiple of 64, so each hit sits three bits earlier in a 64-bit word
    // than the one before. The length leaves a partly filled last word.
    const std::size_t n = 200'003;
    for (std::size_t i = 0; i < n; ++i)
        list.push_back(i % 4093 == 0 || i + 1 == n ? "needle " + std::to_string(i) : "hay " + std::to_string(i));
    MatchSet m;
    std::atomic<std::uint64_t> progress{0};
    ASSERT_TRUE(search_results(list, "needle", m, &progress));
    // Progress counts the entries scanned, not the matches, and must reach the full length.
    EXPECT_EQ(progress.load(), n);
    std::size_t expected = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool hit = i % 4093 == 0 || i + 1 == n;
        expected += hit;
        ASSERT_EQ(m.contains(i), hit) << i;
        if (hit) {
            // expected already includes this hit, so the matches before it number one less.
            ASSERT_EQ(m.rank(i), expected - 1) << i;
        }
    }
    EXPECT_EQ(m.count(), expected);
    EXPECT_EQ(m.next_from(n - 2), n - 1);
    // 4,092 lies just before the second match, so the search goes back to entry 0; from 4,094 the
    // next is 2 × 4,093 = 8,186.
    EXPECT_EQ(m.previous_from(4092), 0u);
    EXPECT_EQ(m.next_from(4094), 8186u);
}

TEST(ResultSearch, RaisedCancelStopsIt) {
    ResultList list;
    for (int i = 0; i < 100'000; ++i) list.push_back("k");
    // Raised before the search begins, so the outcome does not depend on timing.
    std::atomic<bool> cancel{true};
    MatchSet m;
    EXPECT_FALSE(search_results(list, "k", m, nullptr, &cancel));
}

TEST(BackgroundSearch, FinishedSearchHandsOverItsMatchesOnce) {
    const ResultList list = list_of({"ab", "b", "cab"});
    BackgroundSearch search;
    search.start(list, "ab");
    ASSERT_EQ(search.wait_for(std::chrono::seconds(30)), BackgroundSearch::State::Finished);
    EXPECT_EQ(search.needle(), "ab");
    const MatchSet m = search.take();
    EXPECT_EQ(m.count(), 2u);
    EXPECT_TRUE(m.contains(2));
    EXPECT_FALSE(search.busy());
    // take() empties the search: a second call gives an empty set, so the caller has to keep the
    // first one.
    EXPECT_EQ(search.take().count(), 0u);
}

}  // namespace
}  // namespace kalvo
