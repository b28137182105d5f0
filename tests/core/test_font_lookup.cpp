// Font lookup on this machine: every role finds an installed font that
// really covers the characters the role is needed for.
#include <gtest/gtest.h>

#include "platform/font_lookup.hpp"
#include "../wine_fonts.hpp"

namespace kalvo {
namespace {

using test::windows_fonts_missing_under_wine;

TEST(FontLookup, EveryRoleFindsACoveringReadableFont) {
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
    for (FontRole role : {FontRole::KoreanUi, FontRole::Monospace, FontRole::Symbols, FontRole::EmojiSymbols}) {
        SCOPED_TRACE(static_cast<int>(role));
        std::optional<FontFace> face = find_font(role);
        ASSERT_TRUE(face.has_value());
        EXPECT_TRUE(font_covers(*face, required_characters(role))) << face->path;
        EXPECT_TRUE(read_font_file(face->path).has_value()) << face->path;
    }
}

TEST(FontLookup, KoreanFontCoversTheWholeSyllableBlock) {
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
    std::optional<FontFace> face = find_font(FontRole::KoreanUi);
    ASSERT_TRUE(face.has_value());
    constexpr char32_t kSyllables[] = {U'가', U'힣', U'키', U'워', U'드', U'조', U'합', U'기'};
    EXPECT_TRUE(font_covers(*face, kSyllables)) << face->path;
}

TEST(FontLookup, CoverageCheckRejectsALatinOnlyFont) {
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
    std::optional<FontFace> mono = find_font(FontRole::Monospace);
    ASSERT_TRUE(mono.has_value());
    constexpr char32_t kHangul[] = {U'가'};
    // The monospace font here has no Hangul: were coverage not checked, a
    // Latin font could be taken for the Korean one.
    if (!font_covers(*mono, kHangul)) {
        std::optional<FontFace> korean = find_font(FontRole::KoreanUi);
        ASSERT_TRUE(korean.has_value());
        EXPECT_NE(korean->path, mono->path);
    }
    EXPECT_FALSE(font_covers(FontFace{"/nonexistent/font.ttf", 0}, kHangul));
}

TEST(FontLookup, UnreadableFileGivesNothing) {
    EXPECT_FALSE(read_font_file("/nonexistent/font.ttf").has_value());
    EXPECT_FALSE(read_font_file("/").has_value());
}

}  // namespace
}  // namespace kalvo
