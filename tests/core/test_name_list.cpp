// The compact list of group names: every name back as it went in, whatever
// its length and wherever its block ends; equality and the first
// difference; copies and lists built alike sharing their blocks while each
// reads its own names; and what it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/editing/name_list.hpp"

namespace kalvo {
namespace {

using namespace std::string_literals;

// The lambda hands build a view into names for each index, so names must stay alive for the whole
// call. With like left at its default empty list there are no blocks to share, which makes such a
// list an independent reference to compare against.
NameList list_of(const std::vector<std::string>& names, const NameList& like = {}) {
    return NameList::build(names.size(), [&](std::size_t i) { return std::string_view(names[i]); }, like);
}

// The numbers carry no leading zeros, so the names differ in length: "g9" is followed by "g10". A
// reader that assumed one width within a block would fail.
std::vector<std::string> numbered(const std::string& stem, std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
    return names;
}

std::string repeated(const std::string& part, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += part;
    return out;
}

// Counts UTF-8 bytes of text, not characters and not the stored ends, so it is a lower bound for
// heap_bytes().
std::size_t total_bytes(const std::vector<std::string>& names) {
    std::size_t bytes = 0;
    for (const std::string& name : names) bytes += name.size();
    return bytes;
}

// The block cases turn on the last end, the running byte total. A 255-byte name followed by an
// empty one ends at 255 and fits in one byte, while following it with "x" makes 256 and needs two.
// The same step happens between 65535 and 65536.
TEST(NameList, EveryNameComesBackAsItWentIn) {
    const std::string korean = repeated("서울 강남구 맛집 ", 6000);  // 138 kB: four-byte ends
    // Empty names right after huge ones have an end equal to the one before, so their length must
    // come out as zero even with wide ends.
    std::vector<std::string> long_and_short = {korean, "", "가", korean + "끝", ""};
    for (std::string& name : numbered("k", 1500)) long_and_short.push_back(name);
    struct Case {
        const char* what;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"none", {}},
        {"one empty name", {""}},
        {"only empty names", {"", "", ""}},
        {"empty names between others", {"", "a", "", "", "b", ""}},
        {"a name with a zero byte", {"a\0b"s, "c"}},
        {"names filling one block just to one-byte ends", {std::string(255, 'k'), ""}},
        {"names one byte past one-byte ends", {std::string(255, 'k'), "x"}},
        {"names filling one block just to two-byte ends", {std::string(65535, 'k'), ""}},
        {"names one byte past two-byte ends", {std::string(65535, 'k'), "x"}},
        {"one full block", numbered("g", NameList::kBlock)},
        {"a block and one more name", numbered("g", NameList::kBlock + 1)},
        {"long Korean names among short ones over two blocks", long_and_short},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NameList list = list_of(c.names);
        // Asserted, not expected, because the loop below indexes the list by the size of the
        // vector and must not run past its end.
        ASSERT_EQ(list.size(), c.names.size());
        EXPECT_EQ(list.empty(), c.names.empty());
        for (std::size_t i = 0; i < c.names.size(); ++i) ASSERT_EQ(list[i], c.names[i]) << "name " << i;
        // Reads through the iterators, a different way in than the indexing above.
        const std::vector<std::string> read(list.begin(), list.end());
        EXPECT_EQ(read, c.names);
        EXPECT_EQ(list, list_of(c.names)) << "an equal list made apart";
        // Each name needs an end of at least one byte, even when it has no text. The six names
        // with "a" and "b" among empties thus take at least 2 + 6 = 8 bytes.
        EXPECT_GE(list.heap_bytes(), total_bytes(c.names) + c.names.size()) << "every byte and end counted";
    }
}

TEST(NameList, ListsAreEqualWhenEveryNameIs) {
    const std::vector<std::string> many = numbered("g", 2500);
    std::vector<std::string> last_changed = many;
    last_changed.back() = "other";
    std::vector<std::string> block_end_changed = many;
    // Appending changes the length as well as the text, at the last place of the first block,
    // where a search that stops one name early would miss it.
    block_end_changed[NameList::kBlock - 1] += "x";
    const std::vector<std::string> shorter(many.begin(), many.end() - 1);
    struct Case {
        const char* what;
        std::vector<std::string> a, b;
        // The index of the first name that differs. When one list is a prefix of the other it is
        // the shorter size, and for equal lists the common size. "ab", "c" against "a", "bc" gives
        // 0, although the joined bytes are the same.
        std::size_t first_difference;
    };
    const std::vector<Case> cases = {
        {"both empty", {}, {}, 0},
        {"the same names", {"a", "b"}, {"a", "b"}, 2},
        {"one empty name and none", {""}, {}, 0},
        {"the same bytes cut elsewhere", {"ab", "c"}, {"a", "bc"}, 0},
        {"an empty name moved", {"a", "", "b"}, {"a", "b", ""}, 1},
        {"a name changed at the end of a block", many, block_end_changed, NameList::kBlock - 1},
        {"the last of three blocks changed", many, last_changed, many.size() - 1},
        {"one name fewer", many, shorter, shorter.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NameList a = list_of(c.a);
        const NameList b = list_of(c.b);
        EXPECT_EQ(a == b, c.a == c.b);
        EXPECT_EQ(b == a, c.a == c.b);
        // Asked in both orders, since the answer must not depend on which list is longer.
        EXPECT_EQ(first_difference(a, b), c.first_difference);
        EXPECT_EQ(first_difference(b, a), c.first_difference);
        // Built like the other, the same answers from partly shared blocks.
        EXPECT_EQ(list_of(c.b, a) == a, c.a == c.b);
        EXPECT_EQ(first_difference(list_of(c.b, a), a), c.first_difference);
    }
}

TEST(NameList, CopiesShareAndEachKeepsItsOwnNames) {
    const std::vector<std::string> names = numbered("그룹 ", 100'000);
    NameList original = list_of(names);
    const NameList copy = original;
    EXPECT_TRUE(copy.shares(original));
    EXPECT_TRUE(list_of(names, original).shares(original)) << "the same names built alike are the list itself";

    std::vector<std::string> renamed_names = names;
    renamed_names[50'000] = "새 이름";
    const NameList renamed = list_of(renamed_names, original);
    EXPECT_FALSE(renamed.shares(original));
    EXPECT_EQ(renamed[50'000], "새 이름");
    EXPECT_EQ(original[50'000], "그룹 50000") << "the list it was built like keeps its name";
    EXPECT_NE(renamed, original);
    // One block and the table are new; the rest is the original's.
    EXPECT_GT(original.heap_bytes(), std::size_t{1} << 20);
    // The names alone take 1,188,890 bytes, so a rename that copied the whole list would be far
    // over this bound.
    EXPECT_LT(renamed.heap_bytes_beyond(original), std::size_t{32} << 10);
    EXPECT_EQ(renamed.heap_bytes_beyond(copy), renamed.heap_bytes_beyond(original));
    EXPECT_EQ(renamed.heap_bytes_beyond(renamed), 0u);
    // Against an empty list nothing is shared, so the full size counts.
    EXPECT_EQ(renamed.heap_bytes_beyond(NameList()), renamed.heap_bytes());

    std::vector<std::string> grown_names = names;
    grown_names.push_back("그룹 끝");
    const NameList grown = list_of(grown_names, original);
    EXPECT_LT(grown.heap_bytes_beyond(original), std::size_t{32} << 10) << "an added name shares the full blocks";

    original = NameList();  // the blocks live on in the lists sharing them
    // The expected lists are built from the strings alone, so they hold none of the blocks under
    // test and would expose one that had changed or gone.
    EXPECT_EQ(renamed, list_of(renamed_names));
    EXPECT_EQ(grown, list_of(grown_names));
    EXPECT_EQ(copy, list_of(names));
}

TEST(NameList, OneNameReplacedIsTheListBuiltWithItAndSharesTheOtherBlocks) {
    // A rename takes the new name in without a pass over the others: at a
    // block's first and last place, in the last (short) block, a name
    // growing past the block's narrow ends, and an emptied one.
    const std::vector<std::string> names = numbered("g", 3 * NameList::kBlock + 10);
    const NameList original = list_of(names);
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "first"},
        {NameList::kBlock - 1, "새 이름"},
        {NameList::kBlock, ""},
        {3 * NameList::kBlock + 9, "last"},
        {2 * NameList::kBlock + 5, repeated("긴", 30000)},
    };
    for (const auto& [at, name] : cases) {
        std::vector<std::string> expected = names;
        expected[at] = name;
        const NameList renamed = original.with_name(at, name);
        EXPECT_EQ(renamed, list_of(expected)) << at;
        EXPECT_EQ(original[at], names[at]) << "the original keeps its name";
        // Steps by half a block to probe the start and middle of each full block. With at in block
        // 2, the names at 2 and 2.5 blocks must not be shared, and those in blocks 0, 1 and 3 must
        // be.
        for (std::size_t i = 0; i < names.size(); i += NameList::kBlock / 2)
            EXPECT_EQ(renamed.shares_name(original, i), i / NameList::kBlock != at / NameList::kBlock) << at << " " << i;
        EXPECT_FALSE(renamed.shares_name(original, names.size())) << "past the end";
    }
}

// The text comes to 6,888,890 bytes, so the list must take at least 8,888,890 and less than
// 9,888,890. Blocks of such short names need two-byte ends, and the spare byte per name leaves
// room for the rest of the structure but not for four-byte ends.
TEST(NameList, AMillionShortNamesTakeAboutTheirBytesAndTwoMore) {
    const std::vector<std::string> names = numbered("g", 1'000'000);
    const NameList list = list_of(names);
    EXPECT_GE(list.heap_bytes(), total_bytes(names) + 2 * names.size());
    EXPECT_LT(list.heap_bytes(), total_bytes(names) + 3 * names.size());
}

}  // namespace
}  // namespace kalvo
