// The font library on this machine: every interface text is drawable at
// every size, user characters are baked on demand (and only then), and the
// button emoji reach ImGui as glyphs it can hold.
#include <gtest/gtest.h>

#include <string>

#include <cstdio>

#include "app/combinator_app.hpp"
#include "platform/font_lookup.hpp"
#include "ui/fonts.hpp"
#include "ui/text/utf8.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

// The font push_font(size) selects, outside a frame.
ImFont* font_for(float size) {
    ImFont* chosen = nullptr;
    for (ImFont* font : ImGui::GetIO().Fonts->Fonts)
        if (font->ConfigData != nullptr && std::string(font->ConfigData->Name).starts_with("kalvo-ui-") &&
            (chosen == nullptr || std::abs(font->FontSize - size) < std::abs(chosen->FontSize - size)))
            chosen = font;
    return chosen;
}

bool has_glyph(ImFont* font, char32_t c) { return font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr; }

struct FontFixture : ::testing::Test {
    UiHarness ui;
    ui::FontLibrary fonts;
    void SetUp() override {
        fonts.initialise(ui.io());
        ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    }
};

TEST_F(FontFixture, EveryInterfaceTextIsBakedAtEverySize) {
    ASSERT_TRUE(fonts.has_korean_font());
    for (float size : ui::kFontSizes) {
        ImFont* font = font_for(size);
        ASSERT_NE(font, nullptr) << size;
        EXPECT_EQ(font->FontSize, size);
        for (std::string_view text : ui::text::kAllUiTexts) {
            std::string shown = ui::display_text(text);
            for (std::size_t at = 0; at < shown.size();) {
                ui::text::Decoded d = ui::text::decode_utf8(shown, at);
                at += d.size;
                if (d.code == '\n') continue;
                EXPECT_TRUE(has_glyph(font, d.code))
                    << "U+" << std::hex << static_cast<unsigned>(d.code) << " in '" << text << "' at " << size;
            }
        }
    }
}

TEST_F(FontFixture, NotedHangulIsBakedAtTheNextRebuildOnly) {
    ASSERT_TRUE(fonts.has_korean_font());
    // Rare syllables no interface text uses.
    const char32_t rare[] = {U'뷁', U'쀍', U'힣'};
    for (char32_t c : rare) EXPECT_FALSE(has_glyph(font_for(13), c));
    EXPECT_FALSE(fonts.needs_rebuild());
    EXPECT_FALSE(fonts.rebuild_if_needed(ui.io()));

    // Known characters, ASCII and invalid bytes never ask for a rebuild.
    fonts.note_text("plain ascii 키워드 \xFF\xC0\xAF");
    EXPECT_FALSE(fonts.needs_rebuild());

    CombinatorApp app;
    app.workspace.groups.push_back({"그룹 1", "a\n뷁"});
    app.workspace.options.suffix = "쀍";
    app.settings.last_save_dir = "/home/힣";
    fonts.note_app_text(app);
    int builds = fonts.build_count();
    int glyphs_before = font_for(13)->Glyphs.Size;
    EXPECT_TRUE(fonts.rebuild_if_needed(ui.io()));
    EXPECT_EQ(fonts.build_count(), builds + 1);
    EXPECT_EQ(font_for(13)->Glyphs.Size, glyphs_before + 3);
    for (float size : ui::kFontSizes)
        for (char32_t c : rare) EXPECT_TRUE(has_glyph(font_for(size), c)) << size;

    fonts.note_app_text(app);
    EXPECT_FALSE(fonts.rebuild_if_needed(ui.io()));
    EXPECT_EQ(fonts.build_count(), builds + 1);
    ui.step();  // the rebuilt atlas draws a frame
}

TEST_F(FontFixture, AstralCharactersGetGlyphsWhenTheSymbolFontHasThem) {
    EXPECT_EQ(fonts.glyph_code_for(U'😀'), 0);
    fonts.note_text("a😀b");
    ASSERT_TRUE(fonts.rebuild_if_needed(ui.io()));
    ImWchar code = fonts.glyph_code_for(U'😀');
    ASSERT_GE(code, 0xE000);
    ASSERT_LE(code, 0xF8FF);
    for (float size : ui::kFontSizes) {
        const ImFontGlyph* glyph = font_for(size)->FindGlyphNoFallback(code);
        ASSERT_NE(glyph, nullptr) << size;
        // Sits inside the line rather than above or below it.
        EXPECT_GE(glyph->Y0, -1.0f);
        EXPECT_LE(glyph->Y1, font_for(size)->FontSize + 2.0f) << size;
        EXPECT_GT(glyph->AdvanceX, 0.0f);
    }
}

TEST_F(FontFixture, DisplayTextShowsNotedAstralCharactersThroughTheirGlyphs) {
    EXPECT_EQ(ui::display_text("a😀"), "a😀") << "not noted yet: no glyph to show";
    fonts.note_text("😀");
    fonts.rebuild_if_needed(ui.io());
    std::string expected = "a";
    ui::text::append_utf8(expected, fonts.glyph_code_for(U'😀'));
    EXPECT_EQ(ui::display_text("a😀"), expected);
    EXPECT_EQ(ui::display_text("📋"), "\uF8FE");
}

TEST_F(FontFixture, PushFontPicksTheNearestBakedSize) {
    struct Case {
        float asked, got;
    };
    const Case cases[] = {{13, 13}, {9, 9}, {16, 16}, {8, 9}, {22, 22}, {20, 22}, {30, 22}, {12.4f, 12}};
    ui.set_draw([&] {
        for (const Case& c : cases) {
            ui::push_font(c.asked);
            EXPECT_EQ(ImGui::GetFontSize(), c.got) << c.asked;
            ui::pop_font();
        }
        ui::push_mono_font();
        EXPECT_STREQ(ImGui::GetFont()->GetDebugName(), "kalvo-mono");
        EXPECT_TRUE(has_glyph(ImGui::GetFont(), U'키')) << "Hangul merged into the monospace font";
        ui::pop_font();
        EXPECT_EQ(ImGui::GetFontSize(), ui::kBodyFontSize);  // the default font
    });
    ui.step();
}

// Missing, unreadable or broken font files: the window still starts, with
// ImGui's default font at every size where the Korean font is missing.
TEST(FontLibraryFallback, StartsWithWhateverFontsAreUsable) {
    const std::string junk_path = ::testing::TempDir() + "kalvo_not_a_font.ttf";
    if (std::FILE* junk = std::fopen(junk_path.c_str(), "wb")) {
        std::fputs("not a font", junk);
        std::fclose(junk);
    }
    std::optional<FontFace> korean = find_font(FontRole::KoreanUi);
    ASSERT_TRUE(korean.has_value());
    struct Case {
        const char* name;
        ui::FontLibrary::FontFinder finder;
        bool korean_usable;
    };
    const Case cases[] = {
        {"no fonts at all", [](FontRole) { return std::optional<FontFace>(); }, false},
        {"missing files", [](FontRole) { return std::optional<FontFace>(FontFace{"/nonexistent/x.ttf", 0}); }, false},
        {"not a font", [&](FontRole) { return std::optional<FontFace>(FontFace{junk_path, 0}); }, false},
        {"face index past the file", [&](FontRole) { return std::optional<FontFace>(FontFace{korean->path, 7}); },
         false},
        {"Korean font only",
         [&](FontRole role) { return role == FontRole::KoreanUi ? korean : std::optional<FontFace>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness ui;
        ui::FontLibrary fonts;
        fonts.initialise(ui.io(), c.finder);
        ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
        EXPECT_EQ(fonts.has_korean_font(), c.korean_usable);
        EXPECT_TRUE(ui.io().Fonts->IsBuilt());
        ui.set_draw([] {
            ImGui::Begin("w");
            for (float size : ui::kFontSizes) {
                ui::push_font(size);
                EXPECT_EQ(ImGui::GetFontSize(), size);
                for (std::string_view text : ui::text::kAllUiTexts) ImGui::TextUnformatted(ui::display_text(text).c_str());
                ui::pop_font();
            }
            ui::push_mono_font();
            ImGui::TextUnformatted("mono 키워드");
            ui::pop_font();
            ImGui::End();
        });
        ui.step(2);
        fonts.note_text("뷁😀");
        fonts.rebuild_if_needed(ui.io());
        ui.step();
    }
}

TEST(DisplayText, MapsTheButtonEmojiOnly) {
    struct Case {
        std::string_view in, out;
    };
    const Case cases[] = {
        {"📋 클립보드 복사", "\uF8FE 클립보드 복사"},
        {"💾 파일 저장", "\uF8FD 파일 저장"},
        {"📂 작업 저장", "\uF8FC 작업 저장"},
        {"x📋y💾z📂", "x\uF8FEy\uF8FDz\uF8FC"},
        {"plain", "plain"},
        {"😀 other emoji", "😀 other emoji"},
        {"\xF0\x9F\x93", "\xF0\x9F\x93"},  // cut-off emoji stays as it was
        {"\xFF\xF0", "\xFF\xF0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::display_text(c.in), c.out) << c.in;
}

TEST(FontLibraryWithoutInitialise, LeavesTheDefaultFontUsable) {
    UiHarness ui;
    ui.set_draw([] {
        ui::push_font(14.0f);
        ui::push_mono_font();
        ImGui::TextUnformatted("x");
        ui::pop_font();
        ui::pop_font();
    });
    ui.step();
    EXPECT_EQ(ui::FontLibrary::of_current_context(), nullptr);
}

}  // namespace
}  // namespace kalvo::test
