// Tests of the combination engine: parsing, generation order, duplicate
// removal, filters, length limits, sorting, counts, memory estimate, reset and
// formatting, plus a randomized cross-check against a tiny reference run.
#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/combinator/engine.hpp"
#include "core/combinator/result_order.hpp"

namespace kalvo {
namespace {

using Strings = std::vector<std::string>;

// Names the groups g0, g1 and so on in the order of the texts, so a pattern index in a test is
// also the index into its list of texts.
std::vector<GroupData> make_groups(const Strings& texts) {
    std::vector<GroupData> groups;
    for (std::size_t i = 0; i < texts.size(); ++i) groups.push_back({std::string("g").append(std::to_string(i)), texts[i]});
    return groups;
}

// Each call fills a list of its own, so nothing carries over between cases. Reuse of one list
// across runs is tested separately. The result is turned into owned strings, which lets whole
// lists be compared at once.
Strings run(const Strings& texts, const std::vector<Pattern>& patterns, const CombineOptions& options) {
    ResultList results;
    run_combination(make_groups(texts), patterns, options, results);
    return results.to_strings();
}

// Sets both switches explicitly, so the cases do not depend on their defaults. The other options
// keep their defaults, and the expected texts rely on that: "a x" needs a default separator of one
// space and empty affixes.
CombineOptions plain() {
    CombineOptions o;
    o.dedup_enabled = false;
    o.sort_enabled = false;
    return o;
}

// ---------------------------------------------------------------------------
// Keyword parsing

struct ParseCase {
    const char* name;
    std::string text;
    Strings expected;
};

// The keywords are copied into a vector of strings before the comparison, so a failure prints both
// lists in full. Order, count and bytes must all match, so a kept blank line fails a case just as
// a missing keyword does.
TEST(ParseKeywords, SplitsTrimsAndDrops) {
    const ParseCase cases[] = {
        {"lf", "a\n  b  \n\n\tc", {"a", "b", "c"}},
        {"crlf", "a\r\n  b  \r\n\r\n\tc\r\n", {"a", "b", "c"}},
        {"only blank lines", "\n  \n\t\r\n\n", {}},
        {"empty", "", {}},
        {"cr alone is no break", "a\rb", {"a\rb"}},
        {"inner space stays", " x  y \n", {"x  y"}},
        {"ideographic space", "\u3000가나\u3000\n\u3000", {"가나"}},
        {"no-break space and next line", "\u00a0a\u0085\n\u0085\u00a0", {"a"}},
        {"other white space", "\u1680\u2000b\u200a\u2028\u2029\u202f\u205f\v\f", {"b"}},
        {"zero width space is not white space", "\u200bc\u200b", {"\u200bc\u200b"}},
        {"repeats kept", "a\na\n a", {"a", "a", "a"}},
        {"no final newline needed", "x\ny", {"x", "y"}},
    };
    for (const auto& c : cases) {
        auto words = parse_keywords(c.text);
        Strings got(words.begin(), words.end());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// ---------------------------------------------------------------------------
// The run, case by case

struct RunCase {
    const char* name;
    Strings groups;
    std::vector<Pattern> patterns;
    CombineOptions options;
    Strings expected;
};

// Takes a plain function pointer, so the lambdas passed in must not capture anything. The edit
// starts from plain(), so a case shows just the options it changes.
CombineOptions with(void (*edit)(CombineOptions&)) {
    CombineOptions o = plain();
    edit(o);
    return o;
}

// Compares whole lists, so each case pins the order of the entries as well as their texts.
TEST(RunCombination, CasesInOrder) {
    // Some expected lists need working out. In "dedup across keyword boundaries", "a b" + "c" and
    // "a" + "b c" both read "a b c", so the fourth combination is dropped although its keywords
    // differ. Length limits count characters, not bytes: "가나 다" is 10 bytes but 4 characters, so a
    // minimum of 4 keeps it and 5 removes it.
    const RunCase cases[] = {
        {"odometer, last position fastest", {"a\nb", "x\ny"}, {{0, 1}}, plain(), {"a x", "a y", "b x", "b y"}},
        {"three positions", {"a\nb", "x\ny", "1\n2"}, {{0, 1, 2}}, with([](CombineOptions& o) { o.separator = ""; }),
         {"ax1", "ax2", "ay1", "ay2", "bx1", "bx2", "by1", "by2"}},
        {"prefix and suffix hug the keywords", {"a\nb", "x\ny"}, {{0, 1}},
         with([](CombineOptions& o) { o.prefix = "#"; o.suffix = "!"; }), {"#a x!", "#a y!", "#b x!", "#b y!"}},
        {"empty group skipped", {"a\nb", "x", "  \n"}, {{0, 2, 1}}, plain(), {"a x", "b x"}},
        {"out of range skipped", {"a", "x"}, {{7, 0, 99, 1}}, plain(), {"a x"}},
        {"pattern of nothing adds nothing", {"a", "", "x"}, {{1, 5}, {2}}, plain(), {"x"}},
        {"empty pattern", {"a"}, {{}, {0}}, plain(), {"a"}},
        {"repeated group", {"a\nb"}, {{0, 0}}, plain(), {"a a", "a b", "b a", "b b"}},
        {"patterns concatenate", {"a\nb", "x\ny"}, {{0}, {1}}, plain(), {"a", "b", "x", "y"}},
        {"no patterns", {"a"}, {}, plain(), {}},
        {"no groups", {}, {{0, 1}}, plain(), {}},
        {"multi-byte separator", {"가", "나"}, {{0, 1}}, with([](CombineOptions& o) { o.separator = "\u3000"; }),
         {"가\u3000나"}},
        {"dedup keeps first", {"x\ny\nx\nz\ny"}, {{0}}, with([](CombineOptions& o) { o.dedup_enabled = true; }),
         {"x", "y", "z"}},
        {"dedup off keeps all", {"x\ny\nx"}, {{0}}, plain(), {"x", "y", "x"}},
        {"dedup across keyword boundaries", {"a b\na", "c\nb c"}, {{0, 1}},
         with([](CombineOptions& o) { o.dedup_enabled = true; }), {"a b c", "a b b c", "a c"}},
        {"dedup across patterns", {"a", "a"}, {{0}, {1}, {0}}, with([](CombineOptions& o) { o.dedup_enabled = true; }),
         {"a"}},
        {"include any of the terms", {"apple\npear\nplum"}, {{0}},
         with([](CombineOptions& o) { o.include_filter = "apple  pear"; }), {"apple", "pear"}},
        {"include of only spaces keeps all", {"a\nb"}, {{0}},
         with([](CombineOptions& o) { o.include_filter = " \u3000 "; }), {"a", "b"}},
        {"terms split at unicode white space", {"x\ny\nz"}, {{0}},
         with([](CombineOptions& o) { o.include_filter = "\u00a0x\u3000y\u2003"; }), {"x", "y"}},
        {"exclude is case-sensitive", {"a\nA\nb"}, {{0}}, with([](CombineOptions& o) { o.exclude_filter = "a"; }),
         {"A", "b"}},
        {"include is case-sensitive", {"a\nb"}, {{0}}, with([](CombineOptions& o) { o.include_filter = "A"; }), {}},
        {"include matches across the separator", {"a\nb", "x\ny"}, {{0, 1}},
         with([](CombineOptions& o) { o.separator = "-"; o.include_filter = "a-x b-"; }), {"a-x", "b-x", "b-y"}},
        {"exclude matches in prefix and suffix", {"a\nb"}, {{0}},
         with([](CombineOptions& o) { o.prefix = "<"; o.suffix = ">"; o.exclude_filter = "b>"; }), {"<a>"}},
        {"include inside a long keyword", {std::string(70, 'a') + "Xb\nab"}, {{0}},
         with([](CombineOptions& o) { o.include_filter = "aXb"; }), {std::string(70, 'a') + "Xb"}},
        {"exclude across a long stem and the last keyword", {std::string(70, 'a') + "Xb\nab", "y\nz"}, {{0, 1}},
         with([](CombineOptions& o) { o.exclude_filter = "Xb-y"; o.separator = "-"; }),
         {std::string(70, 'a') + "Xb-z", "ab-y", "ab-z"}},
        {"include before exclude", {"ab\nac\nb"}, {{0}},
         with([](CombineOptions& o) { o.include_filter = "a"; o.exclude_filter = "c"; }), {"ab"}},
        {"min keeps equal length", {"가나", "다"}, {{0, 1}}, with([](CombineOptions& o) { o.min_chars = 4; }),
         {"가나 다"}},
        {"min removes shorter", {"가나", "다"}, {{0, 1}}, with([](CombineOptions& o) { o.min_chars = 5; }), {}},
        {"max removes longer", {"가나", "다"}, {{0, 1}}, with([](CombineOptions& o) { o.max_chars = 3; }), {}},
        {"max keeps equal length, counts affixes", {"가\n가나"}, {{0}},
         with([](CombineOptions& o) { o.prefix = "#"; o.max_chars = 2; }), {"#가"}},
        {"min above max removes all", {"가나", "다"}, {{0, 1}},
         with([](CombineOptions& o) { o.min_chars = 10; o.max_chars = 5; }), {}},
        {"sort is byte-wise", {"b\nB\n가\n10\n9"}, {{0}}, with([](CombineOptions& o) { o.sort_enabled = true; }),
         {"10", "9", "B", "b", "가"}},
        {"prefix sorts first", {"ab\na\nabc\nb"}, {{0}}, with([](CombineOptions& o) { o.sort_enabled = true; }),
         {"a", "ab", "abc", "b"}},
        {"sort past eight bytes", {"abcdefgh2\nabcdefgh1\nabcdefghi\nabcdefgh\nabcdefgh10"}, {{0}},
         with([](CombineOptions& o) { o.sort_enabled = true; }),
         {"abcdefgh", "abcdefgh1", "abcdefgh10", "abcdefgh2", "abcdefghi"}},
        {"sort with dedup", {"b\na\nb\na"}, {{0}},
         with([](CombineOptions& o) { o.sort_enabled = true; o.dedup_enabled = true; }), {"a", "b"}},
        {"sort without dedup keeps equals", {"b\na\nb"}, {{0}}, with([](CombineOptions& o) { o.sort_enabled = true; }),
         {"a", "b", "b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.groups, c.patterns, c.options), c.expected) << c.name;
}

// The strings are built with explicit lengths because a plain literal would end at its first NUL.
// Dedup is on as well, so the four texts must also be told apart there. A text sorts before any
// longer text that it begins, and "a\0\0" comes before "a\0b" because 0 is less than 'b' in the
// third byte.
TEST(RunCombination, ZeroBytesSortBeforeLongerTexts) {
    // Keywords holding NUL bytes: the zero padding of the cached sort keys
    // must not make "a" and "a\0" look equal.
    std::string g = std::string("a\0", 2) + "\n" + "a\n" + std::string("a\0\0", 3) + "\n" + std::string("a\0b", 3);
    CombineOptions o = plain();
    o.sort_enabled = true;
    o.dedup_enabled = true;
    Strings expected = {"a", std::string("a\0", 2), std::string("a\0\0", 3), std::string("a\0b", 3)};
    EXPECT_EQ(run({g}, {{0}}, o), expected);
}

// Runs three times into one list: 12 sorted entries, then 1, then 6 without sorting. Texts,
// records or byte counts left behind by an earlier run would show up in the later checks.
TEST(RunCombination, ReusedListGivesSameResultAsFreshOne) {
    const auto groups = make_groups({"a\nb\nc", "x\ny"});
    CombineOptions o = plain();
    o.sort_enabled = true;
    ResultList reused;
    run_combination(groups, {{0, 1}, {1, 0}}, o, reused);
    const auto small = make_groups({"q"});
    run_combination(small, {{0}}, o, reused);
    EXPECT_EQ(reused.to_strings(), Strings{"q"});
    // The first run left far more text than this, so a size of 1 shows that the byte count starts
    // again with each run.
    EXPECT_EQ(reused.byte_size(), 1u);
    o.dedup_enabled = true;
    o.sort_enabled = false;
    // The same pattern twice generates 12 texts, and dedup drops the second six. The size of 18
    // checked below is 6 entries of 3 bytes, so dropped duplicates do not count towards it.
    double ms = run_combination(groups, {{0, 1}, {0, 1}}, o, reused);
    EXPECT_GE(ms, 0.0);
    EXPECT_EQ(reused.to_strings(), (Strings{"a x", "a y", "b x", "b y", "c x", "c y"}));
    EXPECT_EQ(reused.byte_size(), 18u);
}

// Without groups or patterns nothing is generated, yet the old entry must still go: the run
// replaces the list and does not append to it.
TEST(RunCombination, EmptyWorkspaceYieldsEmptyListAndMeasuredTime) {
    ResultList results;
    results.push_back("old");
    double ms = run_combination({}, {}, CombineOptions{}, results);
    EXPECT_TRUE(results.empty());
    EXPECT_GE(ms, 0.0);
}

TEST(RunCombination, EntriesOfSixteenMebibytesAndMore) {
    // Longer entries keep their length in the arena rather than in the record.
    const std::string big(ResultList::kLongLength, 'z');
    // Both long keywords begin with the same kLongLength bytes, so the sort has to compare past
    // all of them. The next byte decides: 'b' and 'c' for the first keyword, 'y' for the second,
    // which puts the entries made from "bigger" last.
    const std::string bigger = big + "y";
    CombineOptions o = plain();
    o.separator = "";
    o.sort_enabled = true;
    ResultList results;
    run_combination(make_groups({big + "\n" + "a\n" + bigger, "b\nc"}), {{0, 1}}, o, results);
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0], "ab");
    EXPECT_EQ(results[1], "ac");
    EXPECT_EQ(results[2], big + "b");
    EXPECT_EQ(results[3], big + "c");
    EXPECT_EQ(results[4], bigger + "b");
    EXPECT_EQ(results[5], bigger + "c");
    // The 4 is "ab" plus "ac", and each long keyword appears twice with one more letter. The size
    // counts text alone; the headers appear only in the estimate below, which adds 8 bytes for
    // each of the six entries, short ones included.
    EXPECT_EQ(results.byte_size(), 4 + 2 * (big.size() + 1) + 2 * (bigger.size() + 1));
    EXPECT_EQ(estimate_run_bytes(make_groups({big + "\n" + "a\n" + bigger, "b\nc"}), {{0, 1}}, o),
              4 + 2 * (big.size() + 1) + 2 * (bigger.size() + 1) + 6 * 8 /*headers*/ + 6 * 8 + 6 * 16 + 3 * 8);
}

// ---------------------------------------------------------------------------
// Randomized cross-check against a direct reading of the run's steps.

Strings reference_run(const Strings& texts, const std::vector<Pattern>& patterns, const CombineOptions& o) {
    // Parsing is shared with the engine, so the cross-check covers the steps after it; the
    // ParseKeywords cases pin the parsing itself.
    std::vector<Strings> kw;
    for (const auto& t : texts) {
        auto w = parse_keywords(t);
        kw.emplace_back(w.begin(), w.end());
    }
    // The steps run in a fixed order: generate everything, remove duplicates, include, exclude,
    // length limits, sort. Each one works on the complete list, which is slow but easy to check by
    // eye.
    Strings list;
    for (const auto& p : patterns) {
        // Holds pointers into kw, which stay valid because kw is not changed after it has been
        // filled.
        std::vector<const Strings*> pos;
        for (std::size_t g : p)
            if (g < kw.size() && !kw[g].empty()) pos.push_back(&kw[g]);
        // Without this a pattern with no usable position would still go through the loop once and
        // add an entry made of the prefix and suffix alone.
        if (pos.empty()) continue;
        std::vector<std::size_t> idx(pos.size(), 0);
        for (;;) {
            std::string s = o.prefix;
            for (std::size_t k = 0; k < pos.size(); ++k) s += (k ? o.separator : "") + (*pos[k])[idx[k]];
            list.push_back(s + o.suffix);
            // Advances the indices like an odometer. The last one goes up by one; if it reaches
            // the end of its list it returns to 0 and the one to its left advances. With two lists
            // of two, {0, 1} becomes {1, 0}. When the first index wraps too, k reaches 0 and the
            // pattern is done.
            std::size_t k = pos.size();
            while (k > 0 && ++idx[k - 1] == pos[k - 1]->size()) idx[--k] = 0;
            if (k == 0) break;
        }
    }
    if (o.dedup_enabled) {
        std::unordered_set<std::string> seen;
        // insert reports false for a text that is already in the set, so the first copy stays in
        // place and later ones are erased.
        std::erase_if(list, [&](const std::string& s) { return !seen.insert(s).second; });
    }
    // Splits at ASCII spaces only, which is enough for the filters used in the random test. Runs
    // of spaces give no empty terms: "b  가" becomes "b" and "가", and a filter of one space gives
    // no terms at all.
    auto terms = [](const std::string& f) {
        Strings t;
        for (auto w : parse_keywords(f)) {  // a filter has no line breaks here
            std::string cur;
            for (char c : w) {
                if (c == ' ') { if (!cur.empty()) t.push_back(cur); cur.clear(); }
                else cur += c;
            }
            if (!cur.empty()) t.push_back(cur);
        }
        return t;
    };
    auto has = [](const std::string& s, const Strings& t) {
        return std::any_of(t.begin(), t.end(), [&](const std::string& x) { return s.find(x) != std::string::npos; });
    };
    const Strings inc = terms(o.include_filter), exc = terms(o.exclude_filter);
    // The check for an empty list is needed here: with no terms nothing would match, and an absent
    // include filter would erase the whole list. For the exclude filter below, the same check just
    // saves a pass.
    if (!inc.empty()) std::erase_if(list, [&](const std::string& s) { return !has(s, inc); });
    if (!exc.empty()) std::erase_if(list, [&](const std::string& s) { return has(s, exc); });
    // Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "가나" has
    // 6 bytes, 4 of them continuation bytes, so it counts as 2.
    auto chars = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    // A limit of 0 means no limit. For the maximum this check is essential, since a limit of zero
    // taken literally would remove every text that is not empty.
    if (o.min_chars) std::erase_if(list, [&](const std::string& s) { return std::size_t(chars(s)) < o.min_chars; });
    if (o.max_chars) std::erase_if(list, [&](const std::string& s) { return std::size_t(chars(s)) > o.max_chars; });
    // std::string compares its bytes as unsigned values, so Hangul sorts after ASCII, as the
    // engine's byte-wise order requires.
    if (o.sort_enabled) std::stable_sort(list.begin(), list.end());
    return list;
}

TEST(RunCombination, MatchesReferenceOnRandomWorkspaces) {
    // The fixed seed makes a failing round repeatable. The standard fixes the generator's numbers
    // but not how the distributions use them, so another standard library may build other
    // workspaces from the same seed.
    std::mt19937 rng(12345);
    // The list must not be empty, because the upper bound is size() - 1 and would wrap around for
    // an empty one.
    auto pick = [&](const auto& v) { return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)]; };
    auto coin = [&] { return (rng() & 1) != 0; };
    // Short pieces that share prefixes so sorting has to look past 8 bytes.
    const Strings pieces = {"a", "b", "ab", "a b", "가", "가나", "A", "aaaaaaaa", "aaaaaaaab", "\u3000", "", "1"};
    // The separators "a" and "가" also occur inside keywords, so different combinations can give
    // the same text: "A" + "a" + "ab" and "Aa" + "a" + "b" are both "Aaab". That gives dedup
    // something to find besides repeated keywords.
    const Strings seps = {" ", "", ", ", "-", "a", "가"};
    const Strings affixes = {"", "", "#", "aaaa", "가 "};
    // Two of the eight filters are empty and one is a single space, so in about three rounds out
    // of eight the include filter has no terms and must keep everything.
    const Strings filters = {"", "", "a", "b  가", "A", " ", "a-", "aa 1"};
    for (int round = 0; round < 600; ++round) {
        Strings texts(std::uniform_int_distribution<int>(0, 4)(rng));
        for (auto& t : texts) {
            int lines = std::uniform_int_distribution<int>(0, 5)(rng);
            for (int l = 0; l < lines; ++l) {
                std::string w;
                int parts = std::uniform_int_distribution<int>(1, 3)(rng);
                for (int k = 0; k < parts; ++k) w += pick(pieces);
                // Adds leading spaces and mixed line ends that parsing has to remove. A keyword
                // built from empty pieces or ideographic spaces leaves a blank line, so a group
                // can have fewer keywords than lines.
                t += (coin() ? " " : "") + w + (coin() ? "\r\n" : "\n");
            }
        }
        // At most 5 patterns of 4 positions over 5 keywords give 5 * 625 = 3,125 entries in a
        // round, which keeps 600 rounds quick even with the simple reference.
        std::vector<Pattern> patterns(std::uniform_int_distribution<int>(0, 5)(rng));
        for (auto& p : patterns) {
            p.resize(std::uniform_int_distribution<int>(0, 4)(rng));
            // There are at most four groups, so indices 4 and 5 are out of range in every round,
            // and with fewer groups more of them are. Both runs have to skip those positions.
            for (std::size_t k = 0; k < p.size(); ++k) p.set(k, std::uniform_int_distribution<std::size_t>(0, 5)(rng));
        }
        CombineOptions o;
        o.separator = pick(seps);
        o.prefix = pick(affixes);
        o.suffix = pick(affixes);
        o.dedup_enabled = coin();
        o.sort_enabled = coin();
        o.include_filter = pick(filters);
        o.exclude_filter = rng() % 3 == 0 ? pick(filters) : "";
        // The two limits are drawn independently, so the minimum can exceed the maximum, which
        // must leave an empty list. A draw of 0 switches the limit off.
        o.min_chars = rng() % 3 == 0 ? rng() % 12 : 0;
        o.max_chars = rng() % 3 == 0 ? rng() % 20 : 0;
        // Stops at the first mismatch; the round number and the fixed seed are enough to find that
        // workspace again.
        ASSERT_EQ(run(texts, patterns, o), reference_run(texts, patterns, o)) << "round " << round;
    }
}

TEST(RunCombination, LargeListsMatchReference) {
    // Big enough for the sort to split across threads and for the duplicate
    // table to see full batches and collisions; keywords share long prefixes
    // (and some repeat) so that many items tie on their first keys.
    std::mt19937 rng(7);
    // Three groups of 70 lines give up to 343,000 texts for the first pattern and 4,900 for the
    // second.
    Strings texts(3);
    for (auto& t : texts)
        for (int i = 0; i < 70; ++i) {
            // Half of the picks have no Hangul prefix, and one length in five adds no letters, so
            // about one line in ten is blank and is dropped by parsing.
            std::string w = std::array{"가나다라", "가나다", "", ""}[rng() % 4];
            for (int k = rng() % 5; k > 0; --k) w += static_cast<char>('a' + rng() % 3);
            t += w + "\n";
        }
    // With no separator, "가나다" + "라..." and "가나다라" + "..." tie, as do
    // "a" + "b..." and "ab" + "...", so large blocks need the general sort
    // rather than the ordered generation.
    for (const char* separator : {" ", ""})
        for (bool sort : {false, true})
            for (bool dedup : {false, true}) {
                CombineOptions o = plain();
                o.separator = separator;
                o.sort_enabled = sort;
                o.dedup_enabled = dedup;
                // The second pattern uses the same keywords in another order, so sorting has to
                // mix its entries with those of the first, and dedup has to look across both.
                ASSERT_EQ(run(texts, {{0, 1, 2}, {2, 1}}, o), reference_run(texts, {{0, 1, 2}, {2, 1}}, o))
                    << "separator '" << separator << "' sort " << sort << " dedup " << dedup;
            }
}

// ---------------------------------------------------------------------------
// Record sort and run merge on their own, on texts with varied first bytes

Strings random_texts(std::mt19937& rng, int count) {
    Strings texts;
    for (int i = 0; i < count; ++i) {
        std::string s;
        // The loop runs down to and including 0, so a text has 1 to 12 letters and is not empty.
        // With four letters to choose from, short texts repeat often and many share a beginning.
        for (int k = static_cast<int>(rng() % 12); k >= 0; --k) s += static_cast<char>('a' + rng() % 4);
        if (rng() % 8 == 0) s += "가";
        texts.push_back(s);
    }
    return texts;
}

TEST(RecordOrder, SortRangeMatchesStdSort) {
    // Large enough to be split across two threads.
    std::mt19937 rng(3);
    Strings texts = random_texts(rng, 200000);
    ResultList list;
    // The random texts begin with 'a' to 'd', so "zz" belongs after all of them and the empty text
    // added last belongs before them. If either were caught in the range it would move, and the
    // comparison would fail.
    list.push_back("zz");  // outside the sorted range
    for (const auto& t : texts) list.push_back(t);
    list.push_back("");
    detail::PodBuffer<detail::SortItem> scratch;
    // The end is exclusive: the list has 200,002 entries, and the range from 1 up to 200,001
    // leaves out the first and the last.
    detail::sort_range(list, scratch, 1, list.size() - 1);
    std::sort(texts.begin(), texts.end());
    texts.insert(texts.begin(), "zz");
    texts.push_back("");
    EXPECT_EQ(list.to_strings(), texts);
}

TEST(RecordOrder, MergeRunsOfUnevenSizes) {
    std::mt19937 rng(4);
    for (const std::vector<int>& sizes : {std::vector<int>{1000, 3}, {3, 1000}, {50, 50, 0, 7, 400, 1}, {0, 5}}) {
        ResultList list;
        Strings all;
        std::vector<std::size_t> starts;
        for (int n : sizes) {
            // Records where the run begins before its entries are added. An empty run therefore
            // shares its start with the next one: sizes 50, 50, 0, 7, 400, 1 give 0, 50, 100, 100,
            // 107, 507. The last run reaches to the end of the list.
            starts.push_back(list.size());
            Strings run = random_texts(rng, n);
            // Merging needs each run to be in order already, so every run is sorted before it is
            // added.
            std::sort(run.begin(), run.end());
            for (const auto& t : run) list.push_back(t);
            all.insert(all.end(), run.begin(), run.end());
        }
        detail::PodBuffer<std::uint64_t> scratch;
        detail::merge_runs(list, scratch, starts);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(list.to_strings(), all) << sizes.size();
    }
}

// ---------------------------------------------------------------------------
// Counts, estimate, reset, formatting

std::string lines(int n) {
    // Gives n different keywords, so the counts built from them are plain products and dedup would
    // have nothing to remove among them.
    std::string t;
    for (int i = 0; i < n; ++i) t.append("k").append(std::to_string(i)).append("\n");
    return t;
}

TEST(ExpectedCount, CountsBeforeDedupAndFilters) {
    // The group sizes are 3, 4, 5 and 0. The positions of a pattern multiply and the patterns add
    // up: {0, 1} and {2} give 3 * 4 + 5 = 17. An empty or missing group is left out of the
    // product, so {0, 3, 1} is still 12, but a pattern with nothing left counts 0, not 1.
    const auto groups = make_groups({lines(3), lines(4), lines(5), ""});
    struct Case {
        std::vector<Pattern> patterns;
        std::uint64_t expected;
    } cases[] = {
        {{{0, 1}, {2}}, 17}, {{}, 0}, {{{}}, 0}, {{{3, 9}}, 0}, {{{0, 3, 1}}, 12}, {{{0, 0}}, 9}, {{{1}, {1}}, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(expected_count(groups, c.patterns), c.expected);
    // Braces list the indices, here groups 2 and 0 with 5 * 3 combinations, while parentheses as
    // in Pattern(7, 0) give a length and a repeated index.
    EXPECT_EQ(expected_count(groups, Pattern{2, 0}), 15u);
    // Duplicates count: the run with dedup gives fewer entries than counted.
    const auto dup = make_groups({"a\na"});
    ResultList r;
    CombineOptions o;
    o.dedup_enabled = true;
    run_combination(dup, {{0, 0}}, o, r);
    EXPECT_EQ(expected_count(dup, std::vector<Pattern>{{0, 0}}), 4u);
    EXPECT_EQ(r.size(), 1u);
}

TEST(ExpectedCount, SaturatesInsteadOfWrapping) {
    // With 256 keywords each position adds 8 bits to the count, so seven give 2^56 and eight give
    // 2^64, one more than the type can hold.
    const auto groups = make_groups({lines(256)});
    const Pattern seven(7, 0), eight(8, 0);
    EXPECT_EQ(expected_count(groups, seven), std::uint64_t{1} << 56);
    EXPECT_EQ(expected_count(groups, eight), UINT64_MAX);  // 2^64 exactly
    // 255 * 2^56 is 2^64 - 2^56 and still fits; one more such pattern reaches 2^64. So the sum has
    // to saturate as well as the product.
    EXPECT_EQ(expected_count(groups, std::vector<Pattern>(255, seven)), 255 * (std::uint64_t{1} << 56));
    EXPECT_EQ(expected_count(groups, std::vector<Pattern>(256, seven)), UINT64_MAX);
    // Adding the one entry of a further pattern to a saturated count must not wrap it round to 0.
    EXPECT_EQ(expected_count(groups, std::vector<Pattern>{eight, {0}}), UINT64_MAX);
}

TEST(EstimateRunBytes, ArenaExactPlusRecordsAndScratch) {
    const auto groups = make_groups({"a\nbb", "x\ny"});
    // Arena: "#a x", "#a y", "#bb x", "#bb y" = 18 bytes; records 8 bytes each.
    CombineOptions o = plain();
    o.prefix = "#";
    EXPECT_EQ(estimate_run_bytes(groups, {{0, 1}}, o), 18u + 4 * 8);
    o.sort_enabled = true;
    // Sorting adds working memory to the 50 bytes of text and records: 4 * 16 and 2 * 8 more, 130
    // in all.
    EXPECT_EQ(estimate_run_bytes(groups, {{0, 1}}, o), 18u + 4 * 8 + 4 * 16 + 2 * 8);
    o.sort_enabled = false;
    o.dedup_enabled = true;
    // Only a lower bound is checked for dedup, so the size of its table can change without
    // breaking this test.
    EXPECT_GT(estimate_run_bytes(groups, {{0, 1}}, o), 18u + 4 * 8 + 4 * 8);
    ResultList r;
    run_combination(groups, {{0, 1}}, o, r);
    EXPECT_EQ(r.byte_size(), 18u);
    const auto huge = make_groups({lines(256)});
    EXPECT_EQ(estimate_run_bytes(huge, {Pattern(8, 0)}, o), UINT64_MAX);
    EXPECT_GT(estimate_run_bytes(huge, {Pattern(7, 0)}, o), std::uint64_t{1} << 61);  // 2^56 entries, 30+ bytes each
}

// A pattern may name groups a million times; the estimate stays exact and
// answers at once.
TEST(EstimateRunBytes, MillionIndexPatternIsExactAndSaturatesOnlyWhenTheProductDoes) {
    const auto groups = make_groups({"a\nbb", "x", lines(256)});
    const CombineOptions o = plain();
    // Group 1 has a single keyword, so its positions lengthen the text but leave the number of
    // combinations as it is. The two results are 1,999,999 and 2,000,000 bytes long.
    Pattern one_of_each(1'000'000, 1);
    one_of_each.set(0, 0);  // "a" or "bb", then 999,999 times "x"
    ResultList r;
    run_combination(groups, {one_of_each}, o, r);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(estimate_run_bytes(groups, {one_of_each}, o), r.byte_size() + 2 * 8);

    Pattern saturating(1'000'000, 1);
    for (std::size_t k = 0; k < 8; ++k) saturating.set(k * 100'000, 2);  // 256^8 = 2^64 combinations
    EXPECT_EQ(estimate_run_bytes(groups, {saturating}, o), UINT64_MAX);
    Pattern two_lists(1'000'000, 1);
    two_lists.set(3, 2);
    two_lists.set(500'000, 2);  // 65,536 texts of about 2 MB each
    // 2^16 texts of about 2 MB come to roughly 131 GB, far below the limit of 64 bits. A million
    // positions alone must not make the estimate saturate.
    EXPECT_LT(estimate_run_bytes(groups, {two_lists}, o), UINT64_MAX);
    EXPECT_GT(estimate_run_bytes(groups, {two_lists}, o), std::uint64_t{65'536} * 1'999'999);
}

TEST(ResetWorkspace, ReplacesWorkspaceKeepsSwitches) {
    for (std::uint64_t count : {0u, 1u, 3u}) {
        Workspace ws;
        ws.groups = make_groups({"a", "b", "c", "d"});
        ws.patterns = {{3, 1}, {2}};
        // Every option is set to something other than what the reset should give, except the two
        // switches, which have to survive it: dedup off and sort on are checked again below.
        ws.options = {"-", "p", "s", false, true, "in", "ex", 3, 9};
        ResultList results;
        results.push_back("old");
        double elapsed = 12.5;
        bool custom = true;
        reset_workspace(ws, results, elapsed, custom, count, "_");
        ASSERT_EQ(ws.groups.size(), count);
        // The expected pattern names each new group once, in order. For a count of 0 it is empty,
        // but the workspace must still hold that one empty pattern rather than none.
        Pattern all;
        for (std::uint64_t i = 0; i < count; ++i) {
            EXPECT_EQ(ws.groups[i].name, std::string("그룹 ").append(std::to_string(i + 1)));
            EXPECT_EQ(ws.groups[i].text, "");
            all.push_back(i);
        }
        EXPECT_EQ(ws.patterns, std::vector<Pattern>{all});
        EXPECT_EQ(ws.options.separator, "_");
        EXPECT_EQ(ws.options.prefix, "");
        EXPECT_EQ(ws.options.suffix, "");
        EXPECT_EQ(ws.options.include_filter, "");
        EXPECT_EQ(ws.options.exclude_filter, "");
        EXPECT_EQ(ws.options.min_chars, 0u);
        EXPECT_EQ(ws.options.max_chars, 0u);
        EXPECT_FALSE(ws.options.dedup_enabled);
        EXPECT_TRUE(ws.options.sort_enabled);
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(elapsed, 0.0);
        EXPECT_FALSE(custom);
    }
}

TEST(FormatWithCommas, GroupsOfThreeFromTheRight) {
    // The cases sit around the group borders: 999 needs no comma, 1000 needs the first, and 100000
    // must not begin with one. The largest value has 20 digits, so its first group holds two.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {100000, "100,000"},
        {1234567, "1,234,567"}, {UINT64_MAX, "18,446,744,073,709,551,615"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(format_with_commas(n), text) << n;
}

// ---------------------------------------------------------------------------
// The list itself

TEST(ResultList, PushBackCopyAndRandomAccess) {
    ResultList list;
    for (const char* s : {"b", "", "가나"}) list.push_back(s);
    // The copy must own its text: the original is cleared and refilled afterwards, and the copy
    // still has to show the old entries.
    ResultList copy = list;
    list.clear();
    list.push_back("z");
    EXPECT_EQ(copy.to_strings(), (Strings{"b", "", "가나"}));
    // 1 + 0 + 6 bytes: the empty entry adds nothing to the size but still counts as one of the
    // three entries.
    EXPECT_EQ(copy.byte_size(), 7u);
    EXPECT_EQ(copy.end() - copy.begin(), 3);
    EXPECT_EQ(copy.begin()[2], "가나");
    EXPECT_EQ(list.to_strings(), Strings{"z"});
    list.release();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.byte_size(), 0u);
}

}  // namespace
}  // namespace kalvo

namespace kalvo {
namespace {

// The pattern editor counts from per-group keyword counts; every kind of
// position (empty group, missing group, repeats) follows the same rule.
TEST(ExpectedCountFromKeywordCounts, SkipsEmptyAndMissingGroupsAndSaturates) {
    // Groups of 2, 0, 3 and 1 keywords ("  " and a blank line are not keywords).
    const std::vector<GroupData> groups = {{"A", "a\nb"}, {"E", "  \n\n"}, {"B", "x\ny\nz"}, {"C", "c"}};
    const std::vector<std::uint64_t> counts = keyword_counts(groups);
    EXPECT_EQ(counts, (std::vector<std::uint64_t>{2, 0, 3, 1}));
    struct Case { Pattern pattern; std::uint64_t want; };
    // With 2, 0, 3 and 1 keywords, {2, 2, 0} gives 3 * 3 * 2 = 18. In {3, 9, 1} just the group
    // with one keyword is left, which gives 1, while {1} and {9} have no usable position and give
    // 0.
    const std::vector<Case> cases = {
        {{}, 0}, {{1}, 0}, {{9}, 0}, {{0, 1, 2}, 6}, {{2, 2, 0}, 18}, {{3, 9, 1}, 1}, {{0, 7, 2}, 6},
        {Pattern(63, 0), std::uint64_t{1} << 63},
        {Pattern(64, 0), UINT64_MAX},  // 2^64 saturates instead of wrapping to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.size());
        EXPECT_EQ(expected_count(counts, c.pattern), c.want);
    }
    // 2 * 3 for the first pattern plus 3 for the second.
    EXPECT_EQ(expected_count(counts, std::vector<Pattern>{{0, 2}, {2}}), 9u);
    EXPECT_EQ(expected_count(counts, std::vector<Pattern>{Pattern(64, 0), {0}}), UINT64_MAX);
}

TEST(ResetWorkspace, HugeGroupCountsFromAHandEditedFileAreCappedAtTen) {
    // Millions of groups would hold up the start for seconds and gigabytes.
    for (std::uint64_t count : {std::uint64_t{10}, std::uint64_t{11}, std::uint64_t{10'000'000},
                                std::numeric_limits<std::uint64_t>::max()}) {
        // Starts from an empty workspace, so the groups and the pattern checked below all come
        // from the reset.
        Workspace ws;
        ResultList results;
        double elapsed = 0.0;
        bool custom = false;
        reset_workspace(ws, results, elapsed, custom, count, " ");
        EXPECT_EQ(ws.groups.size(), 10u) << count;
        ASSERT_EQ(ws.patterns.size(), 1u);
        // The pattern has to be capped along with the groups, or it would name groups that do not
        // exist.
        EXPECT_EQ(ws.patterns[0].size(), 10u);
        EXPECT_EQ(ws.groups.back().name, "그룹 10");
    }
}

}  // namespace
}  // namespace kalvo
