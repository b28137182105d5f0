// The strict JSON reader's tree: what it keeps and the memory it may take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/persistence/json_doc.hpp"

namespace kalvo::json {
namespace {

TEST(JsonParse, TreesLargerThanTheLimitAreRefusedNotBuilt) {
    // 1,000 nulls: 5 KB of text, over 100 KB of tree.
    std::string nulls = "[null";
    for (int i = 1; i < 1000; ++i) nulls += ",null";
    nulls += "]";
    EXPECT_TRUE(parse(nulls, 1u << 20));
    EXPECT_FALSE(parse(nulls, 64u << 10));
    // Integers in an array (pattern indices) are kept as 8 bytes each.
    std::string numbers = "[0";
    for (int i = 1; i < 1000; ++i) numbers += ",0";
    numbers += "]";
    auto kept = parse(numbers, 20000);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->unsigned_elements, std::vector<std::uint64_t>(1000, 0));
    EXPECT_TRUE(kept->elements.empty());
    EXPECT_FALSE(parse(numbers, 10000));
    // Text counts too, and so do object keys.
    const std::string text = "{\"" + std::string(5000, 'k') + "\": \"" + std::string(5000, 'v') + "\"}";
    EXPECT_TRUE(parse(text, 20000));
    EXPECT_FALSE(parse(text, 9000));
    // The default limit is the machine's run budget, far above small files.
    EXPECT_TRUE(parse(nulls));
}

}  // namespace
}  // namespace kalvo::json
