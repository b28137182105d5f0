// The inline byte helpers behind sorting, duplicate removal and the result
// writer agree with the standard library on every length around their word
// boundaries, with the first difference at every position.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/short_copy.hpp"
#include "core/text_compare.hpp"

namespace {

// Texts of 0 to 40 bytes, with bytes above 0x7F (which a signed char
// comparison would put first).
std::string text_of(std::size_t length, char fill = 'a') {
    std::string s(length, fill);
    for (std::size_t i = 0; i < length; i += 3) s[i] = static_cast<char>(0xEA);
    return s;
}

TEST(TextCompare, AgreesWithStringViewAtEveryLengthAndDifference) {
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string base = text_of(length);
        std::vector<std::string> others = {base, base + "a", base + std::string(1, '\0')};
        if (length > 0) others.push_back(base.substr(0, length - 1));
        for (std::size_t at = 0; at < length; ++at)
            for (char c : {'\0', 'b', static_cast<char>(0xFF), static_cast<char>(0x80)}) {
                std::string other = base;
                other[at] = c;
                others.push_back(other);
            }
        for (const std::string& other : others) {
            const std::string_view a = base, b = other;
            SCOPED_TRACE("length " + std::to_string(length) + ", other length " + std::to_string(b.size()));
            EXPECT_EQ(kalvo::text_less(a, b), a < b);
            EXPECT_EQ(kalvo::text_less(b, a), b < a);
            EXPECT_EQ(kalvo::text_equal(a, b), a == b);
        }
    }
}

TEST(ShortCopy, CopiesExactlyTheGivenBytesAtEveryLength) {
    for (std::size_t length = 0; length <= 70; ++length) {
        const std::string source = text_of(length, 'x');
        std::string target(length + 16, '#');
        kalvo::copy_short(target.data() + 8, source.data(), length);
        EXPECT_EQ(target, std::string(8, '#') + source + std::string(8, '#')) << "length " << length;
    }
}

}  // namespace
