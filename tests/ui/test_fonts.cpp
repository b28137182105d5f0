// The font library on this machine: every interface text is drawable at
// every size, user characters are baked on demand (and only then), and the
// button emoji reach ImGui as glyphs it can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/combinator_app.hpp"
#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "app/frame.hpp"
#include "platform/font_lookup.hpp"
#include "ui/fonts.hpp"
#include "ui/text/utf8.hpp"
#include "ui/ui_text.hpp"
#include "fake_atlas_texture.hpp"
#include "ui_harness.hpp"
#include "../wine_fonts.hpp"

namespace kalvo::test {
namespace {

// A font's size in points (its FontSize is pixels on a scaled display).
float points_of(const ImFont* font) { return font->FontSize * font->Scale * ImGui::GetIO().FontGlobalScale; }

// The font push_font(size) selects, outside a frame.
ImFont* font_for(float size) {
    ImFont* chosen = nullptr;
    for (ImFont* font : ImGui::GetIO().Fonts->Fonts)
        if (font->ConfigData != nullptr && std::string(font->ConfigData->Name).starts_with("kalvo-ui-") &&
            (chosen == nullptr || std::abs(points_of(font) - size) < std::abs(points_of(chosen) - size)))
            chosen = font;
    return chosen;
}

// Tests add every pending glyph at once: a busy machine must not split them.
constexpr double kNoBudget = 1e9;

bool has_glyph(ImFont* font, char32_t c) { return font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr; }

struct FontFixture : ::testing::Test {
    UiHarness ui;
    ui::FontLibrary fonts;
    void SetUp() override {
        if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
        fonts.initialise(ui.io());
        ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    }
    // The whole window drawing `app`, which starts from `groups` in one
    // pattern, glyphs going to `texture`; then two frames drawn.
    void draw_app(CombinatorApp& app, FakeAtlasTexture& texture, std::vector<GroupData> groups) {
        fonts.attach_texture(texture);
        app.workspace.groups = std::move(groups);
        app.workspace.patterns = {{0, 1}};
        app.editor.start_from(app.workspace);
        ui.set_draw([&] { update_frame(app); });
        app_frames(app);
    }
    // Two frames, each after the fonts noted the app's texts, as the window draws them.
    void app_frames(const CombinatorApp& app) {
        for (int frame = 0; frame < 2; ++frame) {
            fonts.note_app_text(app);
            fonts.add_pending_glyphs(kNoBudget);
            ui.step();
        }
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

bool is_mono(ImFont* font) { return std::string(font->GetDebugName()) == "kalvo-mono"; }

TEST_F(FontFixture, NotedHangulIsAddedBetweenFramesWhereUserTextIsDrawnOnly) {
    ASSERT_TRUE(fonts.has_korean_font());
    FakeAtlasTexture texture;
    fonts.attach_texture(texture);
    EXPECT_EQ(texture.creates, 1);
    EXPECT_EQ(ui.io().Fonts->TexPixelsAlpha8, nullptr) << "the CPU copy is freed once uploaded";
    // Rare syllables no interface text uses.
    const char32_t rare[] = {U'뷁', U'쀍', U'힣'};
    for (char32_t c : rare) EXPECT_FALSE(has_glyph(font_for(13), c));
    EXPECT_FALSE(fonts.has_pending());
    EXPECT_FALSE(fonts.add_pending_glyphs());

    // Known characters, ASCII and invalid bytes add nothing.
    fonts.note_text("plain ascii 키워드 \xFF\xC0\xAF");
    EXPECT_FALSE(fonts.has_pending());

    CombinatorApp app;
    app.workspace.groups.push_back({"쀍", "a\n뷁"});  // a group name is also drawn at the name size
    app.settings.last_save_dir = "/home/힣";
    fonts.note_app_text(app);
    // What the fonts held before: none of it may move or change.
    std::vector<std::vector<ImFontGlyph>> before;
    for (ImFont* font : ui.io().Fonts->Fonts) before.emplace_back(font->Glyphs.begin(), font->Glyphs.end());
    const std::size_t uploads_before = texture.uploads.size();
    EXPECT_TRUE(fonts.has_pending());
    EXPECT_TRUE(fonts.add_pending_glyphs(kNoBudget));
    EXPECT_FALSE(fonts.has_pending());
    EXPECT_EQ(fonts.build_count(), 1) << "nothing is re-baked";
    EXPECT_EQ(texture.creates, 1);
    for (int f = 0; f < ui.io().Fonts->Fonts.Size; ++f) {
        ImFont* font = ui.io().Fonts->Fonts[f];
        SCOPED_TRACE(font->GetDebugName());
        const bool body = is_mono(font) || font->FontSize == ui::kBodyFontSize;
        const bool names = !is_mono(font) && font->FontSize == ui::kNameFontSize;
        EXPECT_EQ(has_glyph(font, U'쀍'), body || names);
        EXPECT_EQ(has_glyph(font, U'뷁'), body);
        EXPECT_EQ(has_glyph(font, U'힣'), body);
        for (const ImFontGlyph& old : before[static_cast<std::size_t>(f)]) {
            if (old.Codepoint == '\t') continue;  // ImGui keeps it last
            const ImFontGlyph* now = font->FindGlyphNoFallback(static_cast<ImWchar>(old.Codepoint));
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(std::memcmp(now, &old, sizeof old), 0) << old.Codepoint;
        }
    }
    // One upload per new glyph: three syllables at 13 points, the group
    // name's one at 11 points too. The monospace font shares the 13-point
    // glyphs (its own face has no Hangul), placed by its own ascent.
    EXPECT_EQ(texture.uploads.size() - uploads_before, 4u);
    EXPECT_EQ(fonts.glyphs_added(), 4);
    ImFont* mono = nullptr;
    for (ImFont* font : ui.io().Fonts->Fonts)
        if (is_mono(font)) mono = font;
    ASSERT_NE(mono, nullptr);
    const ImFontGlyph* shared = mono->FindGlyphNoFallback(U'뷁');
    const ImFontGlyph* own = font_for(13)->FindGlyphNoFallback(U'뷁');
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(shared->U0, own->U0);
    EXPECT_EQ(shared->V1, own->V1);
    EXPECT_EQ(shared->AdvanceX, own->AdvanceX);
    EXPECT_EQ(shared->Y1 - shared->Y0, own->Y1 - own->Y0);
    EXPECT_EQ(shared->Y0 - own->Y0, std::round(mono->Ascent) - std::round(font_for(13)->Ascent));

    fonts.note_app_text(app);
    EXPECT_FALSE(fonts.add_pending_glyphs());
    ui.step();  // the fonts draw a frame
}

// A group text scanned ahead on a worker: its characters are noted, and
// the kept copy follows, so the next note of the app finds nothing new.
TEST_F(FontFixture, GroupTextScannedAheadIsNotedWithoutAPassOverIt) {
    FakeAtlasTexture texture;
    fonts.attach_texture(texture);
    CombinatorApp app;
    app.workspace.groups.push_back({"그룹", "a"});
    fonts.note_app_text(app);
    fonts.add_pending_glyphs(kNoBudget);
    const ui::text::ScannedText scanned = ui::text::scan_text("뷁\n뷁쀍\n😀");
    EXPECT_EQ(scanned.characters, "뷁쀍😀");
    // A text that does not follow the noted copy is left for note_app_text.
    const std::string scanned_text = "뷁\n뷁쀍\n😀";
    fonts.adopt_group_text(0, "zz\n" + scanned_text, scanned);
    EXPECT_FALSE(fonts.has_pending());
    // Nor does a text whose new part is not the scanned one.
    fonts.adopt_group_text(0, "a\n뷁\n뷁쀍\n😁", scanned);
    EXPECT_FALSE(fonts.has_pending());
    app.workspace.groups[0].text = "a\n" + scanned_text;
    fonts.adopt_group_text(0, app.workspace.groups[0].text, scanned);
    EXPECT_TRUE(fonts.has_pending());
    EXPECT_TRUE(fonts.add_pending_glyphs(kNoBudget));
    EXPECT_TRUE(has_glyph(font_for(13), U'쀍'));
    ui.step();
}

// Every kind of change of a group text reaches the counts the group card
// shows and the glyphs it draws, in the frames after it: the caches tell an
// unchanged text by the editor's revision, so each path must give one.
// The cases run in a row on one workspace; each brings a character no text
// had, and one keeps the text's length with other content.
TEST_F(FontFixture, CountsAndGlyphsFollowEveryKindOfTextChange) {
    ASSERT_TRUE(fonts.has_korean_font());
    FakeAtlasTexture texture;
    CombinatorApp app;
    draw_app(app, texture, {{"그룹 1", "a\n뷁"}, {"그룹 2", "b"}});
    const auto frames = [&] { app_frames(app); };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const auto now = [] { return WorkspaceEditor::Clock::now(); };
    Workspace loaded;
    loaded.groups = {{"읽은 그룹", "쓟\n쓟쓟"}, {"둘", "x"}};
    const std::vector<Case> cases = {
        {"a splice keeping the length", [&] { app.editor.splice_text(app.workspace, group_text(0), 2, 3, "쀍", now()); }},
        {"a line feed made a space", [&] { app.editor.splice_text(app.workspace, group_text(0), 1, 1, " ", now()); }},
        {"typed in the keyword area", [&] {
             ui.click("##keywords1");
             ui.type_text("\n힣");
             ui.click("키워드 입력");
             EXPECT_EQ(app.workspace.groups[1].text, "b\n힣");
         }},
        {"typed back to the same length", [&] {
             ui.click("##keywords1");
             ui.press_key(ImGuiKey_Backspace);
             ui.type_text("똠");
             ui.click("키워드 입력");
             EXPECT_EQ(app.workspace.groups[1].text, "b\n똠");
         }},
        {"a dropped file", [&] { app.editor.append_lines(app.workspace, 0, "c\n똷\n"); }},
        {"a table split", [&] {
             GroupsFill fill;
             fill.first = 1;
             fill.groups = {{"", "뙜\nd"}, {"새 그룹", "뛣"}};
             app.editor.fill_groups(app.workspace, std::move(fill), "split");
         }},
        {"undo", [&] { app.editor.undo(app.workspace); }},
        {"redo", [&] { app.editor.redo(app.workspace); }},
        {"the first group removed", [&] { app.editor.remove_group(app.workspace, 0); }},
        {"a load", [&] { app.editor.replace(app.workspace, loaded, "load"); }},
        {"a reset", [&] { app.editor.replace(app.workspace, Workspace{{{"그룹 1", ""}, {"그룹 2", "쨉"}}, {}, {}}, "reset"); }},
        {"changed outside the editor and reported", [&] {
             app.workspace.groups[1].text = "쩝";  // the same length
             app.editor.texts_replaced(app.workspace);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        frames();
        // The pattern card counts from every group's counts kept at once.
        const std::uint64_t expected = expected_count(keyword_counts(app.workspace.groups), app.workspace.patterns);
        EXPECT_NE(ui.find(fill_template(ui::text::kPatternsSummary, {std::to_string(app.workspace.patterns.size()),
                                                                     format_with_commas(expected)})),
                  nullptr)
            << expected;
        for (std::size_t g = 0; g < app.workspace.groups.size(); ++g) {
            const std::string& text = app.workspace.groups[g].text;
            SCOPED_TRACE(text);
            EXPECT_EQ(app.group_counts.kept(g).keywords, parse_keywords(text).size());
            EXPECT_EQ(app.group_counts.kept(g).lines, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
            for (std::size_t at = 0; at < text.size();) {
                const ui::text::Decoded d = ui::text::decode_utf8(text, at);
                at += d.size;
                if (d.code >= 0x80) EXPECT_TRUE(has_glyph(font_for(13), d.code)) << static_cast<unsigned>(d.code);
            }
        }
    }
    EXPECT_EQ(app.workspace.groups[1].text, "쩝");
}

// Every kind of change of a group name brings its glyphs at the name size
// in the frames after it: the names are looked at again only when the
// editor's shape changed, so each path must reach the shape.
TEST_F(FontFixture, GlyphsFollowEveryKindOfNameChange) {
    ASSERT_TRUE(fonts.has_korean_font());
    FakeAtlasTexture texture;
    CombinatorApp app;
    draw_app(app, texture, {{"그룹 1", "a"}, {"그룹 2", "b"}});
    const struct {
        const char* name;
        std::function<void()> change;
        char32_t brought;
    } cases[] = {
        {"typed in the name field", [&] {
             ui.click("##name0");
             ui.type_text("뷁");
             ui.click("키워드 입력");
         }, U'뷁'},
        {"a group added and named outside the editor", [&] {
             app.editor.add_group(app.workspace);
             app.workspace.groups.back().name = "쀍";
         }, U'쀍'},
        {"a load", [&] {
             Workspace loaded;
             loaded.groups = {{"힣", "x"}};
             app.editor.replace(app.workspace, loaded, "load");
         }, U'힣'},
        {"renamed outside the editor", [&] { app.workspace.groups[0].name = "똠"; }, U'똠'},
        {"undo", [&] { app.editor.undo(app.workspace); }, U'힣'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        app_frames(app);
        EXPECT_TRUE(has_glyph(font_for(ui::kNameFontSize), c.brought));
    }
}

// Labels with user data get their glyphs at the size they are drawn at,
// from the drawing alone (the app's own texts are not noted here): a
// folder in the Export tab at 12 points, a file name in a toast at 13.
TEST_F(FontFixture, LabelsWithUserDataGetTheirGlyphsAtTheirOwnSize) {
    ASSERT_TRUE(fonts.has_korean_font());
    FakeAtlasTexture texture;
    fonts.attach_texture(texture);
    const std::string folder = "/home/홍길동/바탕화면/키워드뭉치";
    const std::u32string chars = U"홍길동바탕화면뭉치";
    const std::string message = "파일 저장 실패: 홍길동/뷁.txt";
    CombinatorApp app;
    app.settings.last_save_dir = folder;
    app.show_settings = true;
    app.settings_tab = SettingsTab::Export;
    ui.set_draw([&] { update_frame(app); });
    for (char32_t c : U"홍탕뭉") EXPECT_FALSE(c != 0 && has_glyph(font_for(12), c)) << "baked already: no test";
    for (int frame = 0; frame < 4; ++frame) {
        ui.step();
        fonts.add_pending_glyphs(kNoBudget);
    }
    ui.require(folder);
    for (char32_t c : chars) EXPECT_TRUE(has_glyph(font_for(12), c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(has_glyph(font_for(22), U'홍')) << "only where it is drawn";

    post_status(app, message, true);
    for (int frame = 0; frame < 3; ++frame) {
        ui.step();
        fonts.add_pending_glyphs(kNoBudget);
    }
    ui.require(message);
    for (char32_t c : U"홍길동뷁") EXPECT_TRUE(c == 0 || has_glyph(font_for(13), c)) << static_cast<unsigned>(c);
}

// A syllable added after the build looks exactly like the one ImGui's own
// build makes: same box, advance and coverage.
TEST(GlyphCache, AddedGlyphMatchesTheBuiltOne) {
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
    std::vector<unsigned char> coverage[2];
    ImFontGlyph glyph[2], mono[2];
    for (int added = 0; added < 2; ++added) {
        UiHarness ui;
        ui::FontLibrary fonts;
        if (!added) fonts.note_text("뷁");
        fonts.initialise(ui.io());
        ASSERT_TRUE(fonts.has_korean_font());
        FakeAtlasTexture texture;
        fonts.attach_texture(texture);
        if (added) {
            fonts.note_text("뷁");
            ASSERT_TRUE(fonts.add_pending_glyphs(kNoBudget));
        }
        const ImFontGlyph* found = font_for(13)->FindGlyphNoFallback(U'뷁');
        ASSERT_NE(found, nullptr);
        glyph[added] = *found;
        for (ImFont* font : ui.io().Fonts->Fonts)
            if (is_mono(font)) {
                const ImFontGlyph* shared = font->FindGlyphNoFallback(U'뷁');
                ASSERT_NE(shared, nullptr) << added;
                mono[added] = *shared;
            }
        const int x0 = static_cast<int>(std::lround(found->U0 * texture.width));
        const int y0 = static_cast<int>(std::lround(found->V0 * texture.height));
        const int x1 = static_cast<int>(std::lround(found->U1 * texture.width));
        const int y1 = static_cast<int>(std::lround(found->V1 * texture.height));
        ASSERT_EQ(x1 - x0, static_cast<int>(found->X1 - found->X0));
        ASSERT_EQ(y1 - y0, static_cast<int>(found->Y1 - found->Y0));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) coverage[added].push_back(texture.at(x, y));

        // Drawn: the frame's vertices use the glyph's corner in the texture.
        bool drawn = false;
        ui.set_draw([&] {
            ImGui::Begin("w");
            ImGui::TextUnformatted("뷁");
            ImGui::End();
        });
        ui.step(2);  // a new window shows from its second frame
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i)
            for (const ImDrawVert& v : data->CmdLists[i]->VtxBuffer)
                drawn = drawn || (v.uv.x == found->U0 && v.uv.y == found->V0);
        EXPECT_TRUE(drawn) << added;
    }
    EXPECT_EQ(glyph[0].X0, glyph[1].X0);
    EXPECT_EQ(glyph[0].Y0, glyph[1].Y0);
    EXPECT_EQ(glyph[0].X1, glyph[1].X1);
    EXPECT_EQ(glyph[0].Y1, glyph[1].Y1);
    EXPECT_EQ(glyph[0].AdvanceX, glyph[1].AdvanceX);
    EXPECT_EQ(coverage[0], coverage[1]);
    // The monospace font's copy: the same whether shared at the build or later.
    EXPECT_EQ(mono[0].X0, mono[1].X0);
    EXPECT_EQ(mono[0].Y0, mono[1].Y0);
    EXPECT_EQ(mono[0].AdvanceX, mono[1].AdvanceX);
    EXPECT_EQ(mono[0].Y0 - glyph[0].Y0, mono[1].Y0 - glyph[1].Y0);
    EXPECT_GT(std::count_if(coverage[1].begin(), coverage[1].end(), [](unsigned char c) { return c > 128; }), 0);
}

// A big restored session's syllables are rasterised in parallel at the
// start; they come out exactly as when added one by one later (which
// matches ImGui's own build, above), in the body and monospace fonts.
TEST(GlyphCache, ABigSessionIsBakedLikeGlyphsAddedLater) {
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
    std::string session;
    for (char32_t c = 0xAC00; c < 0xAC00 + 2000; ++c) ui::text::append_utf8(session, c);
    struct Seen {
        ImFontGlyph body, mono;
        std::vector<unsigned char> coverage;
    };
    std::vector<Seen> seen[2];
    for (int later = 0; later < 2; ++later) {
        UiHarness ui;
        ui::FontLibrary fonts;
        if (!later) fonts.note_text(session);
        fonts.initialise(ui.io());
        ASSERT_TRUE(fonts.has_korean_font());
        FakeAtlasTexture texture;
        fonts.attach_texture(texture);
        if (later) {
            fonts.note_text(session);
            fonts.add_pending_glyphs(kNoBudget);
        }
        ImFont* mono = nullptr;
        for (ImFont* font : ui.io().Fonts->Fonts)
            if (is_mono(font)) mono = font;
        ASSERT_NE(mono, nullptr);
        for (char32_t c : {U'가', U'갉', U'깧', U'꼿'}) {
            const ImFontGlyph* body = font_for(13)->FindGlyphNoFallback(static_cast<ImWchar>(c));
            const ImFontGlyph* shared = mono->FindGlyphNoFallback(static_cast<ImWchar>(c));
            ASSERT_NE(body, nullptr) << later;
            ASSERT_NE(shared, nullptr) << later;
            Seen one{*body, *shared, {}};
            const int x0 = static_cast<int>(std::lround(body->U0 * texture.width));
            const int y0 = static_cast<int>(std::lround(body->V0 * texture.height));
            for (int y = 0; y < static_cast<int>(body->Y1 - body->Y0); ++y)
                for (int x = 0; x < static_cast<int>(body->X1 - body->X0); ++x)
                    one.coverage.push_back(texture.at(x0 + x, y0 + y));
            seen[later].push_back(std::move(one));
        }
        ui.step();
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (std::size_t i = 0; i < seen[0].size(); ++i) {
        for (auto part : {&Seen::body, &Seen::mono}) {
            const ImFontGlyph& a = seen[0][i].*part;
            const ImFontGlyph& b = seen[1][i].*part;
            EXPECT_EQ(a.X0, b.X0) << i;
            EXPECT_EQ(a.Y0, b.Y0) << i;
            EXPECT_EQ(a.X1, b.X1) << i;
            EXPECT_EQ(a.Y1, b.Y1) << i;
            EXPECT_EQ(a.AdvanceX, b.AdvanceX) << i;
        }
        EXPECT_EQ(seen[0][i].coverage, seen[1][i].coverage) << i;
        EXPECT_FALSE(seen[0][i].coverage.empty());
    }
}

// A paste of thousands of new syllables is spread over frames: each call
// stops after its budget, and the rest follows.
TEST(GlyphCache, BigPasteIsSpreadOverFrames) {
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
    UiHarness ui;
    ui::FontLibrary fonts;
    fonts.initialise(ui.io());
    FakeAtlasTexture texture;
    fonts.attach_texture(texture);
    std::string all;
    for (char32_t c = 0xAC00; c <= 0xD7A3; ++c) ui::text::append_utf8(all, c);
    fonts.note_text(all);
    EXPECT_TRUE(fonts.add_pending_glyphs(0.0));
    EXPECT_TRUE(fonts.has_pending()) << "a zero budget adds one syllable per call";
    int calls = 1;
    while (fonts.has_pending() && calls < 100000) {
        fonts.add_pending_glyphs();
        ++calls;
    }
    EXPECT_FALSE(fonts.texture_full()) << "every syllable fits at the user text sizes";
    for (char32_t c : {U'가', U'뷁', U'힣'}) EXPECT_TRUE(has_glyph(font_for(13), c));
    ui.step();
}

TEST_F(FontFixture, AstralCharactersGetGlyphsWhenTheSymbolFontHasThem) {
    EXPECT_EQ(fonts.glyph_code_for(U'😀'), 0);
    fonts.note_text("a😀b");
    ASSERT_TRUE(fonts.add_pending_glyphs(kNoBudget));
    ImWchar code = fonts.glyph_code_for(U'😀');
    ASSERT_NE(code, 0);
    for (float size : ui::kUserTextSizes) {
        const ImFontGlyph* glyph = font_for(size)->FindGlyphNoFallback(code);  // astral: every user size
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
    fonts.add_pending_glyphs(kNoBudget);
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
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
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
        fonts.add_pending_glyphs(kNoBudget);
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
        // A user's own characters at the emoji's code points are not the emoji.
        {"\uF8FE", "\uFFFD"},
        {"a\uF8FDb\uF0FF", "a\uFFFDb\uFFFD"},
        {"\uF0FE\uF8FF\uFF01", "\uF0FE\uF8FF\uFF01"},  // outside the glyph codes
    };
    for (const Case& c : cases) EXPECT_EQ(ui::display_text(c.in), c.out) << c.in;
}

// What a 13-point text looks like at a display scale: its size and width
// in points, and the pixels its glyphs were rasterised at.
struct ScaledText {
    float points = 0.0f, width = 0.0f, line = 0.0f;
    float pixel_size = 0.0f, glyph_height = 0.0f, name_pixel_size = 0.0f;
};

ScaledText text_at_scale(float scale) {
    UiHarness ui;
    ui::FontLibrary fonts;
    fonts.set_scale(scale);
    fonts.initialise(ui.io());
    ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    ScaledText out;
    ui.set_draw([&] {
        ui::push_font(13.0f);
        out.points = ImGui::GetFontSize();
        out.width = ImGui::CalcTextSize("키워드 입력 Kalvo 0123").x;
        out.line = ImGui::GetTextLineHeightWithSpacing();
        out.pixel_size = ImGui::GetFont()->FontSize;
        const ImFontGlyph* glyph = ImGui::GetFont()->FindGlyphNoFallback(U'키');
        out.glyph_height = glyph != nullptr ? glyph->Y1 - glyph->Y0 : 0.0f;
        ui::pop_font();
        ui::push_font(11.0f);
        out.name_pixel_size = ImGui::GetFont()->FontSize;
        ui::pop_font();
    });
    ui.step();
    return out;
}

TEST(FontScale, GlyphsAreRasterisedAtTheDisplaysPixelsAndTheLayoutStaysInPoints) {
    if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
    const ScaledText one = text_at_scale(1.0f);
    const ScaledText scaled = text_at_scale(1.5f);
    EXPECT_EQ(one.pixel_size, 13.0f);
    EXPECT_EQ(scaled.pixel_size, 20.0f) << "13 pt at 150 % is 19.5 px, baked at whole pixels";
    EXPECT_EQ(scaled.name_pixel_size, 17.0f);
    ASSERT_GT(one.glyph_height, 0.0f);
    EXPECT_NEAR(scaled.glyph_height / one.glyph_height, 1.5f, 0.15f);
    // Points: the same size, line and (within hinting's rounding) width.
    EXPECT_FLOAT_EQ(one.points, 13.0f);
    EXPECT_FLOAT_EQ(scaled.points, 13.0f);
    EXPECT_NEAR(scaled.line, one.line, 0.01f);
    EXPECT_NEAR(scaled.width, one.width, one.width * 0.04f);
}

TEST_F(FontFixture, ARescaleBuildsBesideTheAtlasInUseAndThenReplacesIt) {
    FakeAtlasTexture texture;
    fonts.attach_texture(texture);
    fonts.note_text("뷁");
    fonts.add_pending_glyphs(kNoBudget);
    ImFontAtlas* before = ui.io().Fonts;
    EXPECT_FALSE(fonts.rescale(1.0f)) << "the scale baked already";
    ASSERT_TRUE(fonts.rescale(1.5f));
    EXPECT_EQ(fonts.scale(), 1.5f);
    EXPECT_TRUE(fonts.has_pending());
    fonts.note_text("쀍");  // noted while the worker builds
    // The worker's atlas is put in place by a call between frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (fonts.has_pending() && std::chrono::steady_clock::now() < deadline) {
        if (fonts.baked_scale() == 1.0f) {
            EXPECT_EQ(ui.io().Fonts, before) << "the old atlas stays until the new is ready";
        }
        fonts.add_pending_glyphs(kNoBudget);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(fonts.has_pending());
    EXPECT_EQ(fonts.baked_scale(), 1.5f);
    EXPECT_NE(ui.io().Fonts, before);
    EXPECT_EQ(fonts.build_count(), 2);
    EXPECT_EQ(texture.creates, 2) << "the new atlas is uploaded to the texture";
    EXPECT_EQ(ui.io().Fonts->TexID, texture.id());
    ImFont* body = font_for(13);
    EXPECT_EQ(body->FontSize, 20.0f);
    EXPECT_TRUE(has_glyph(body, U'뷁'));
    EXPECT_TRUE(has_glyph(body, U'쀍'));
    float points = 0.0f;
    ui.set_draw([&] {
        ui::push_font(13.0f);
        points = ImGui::GetFontSize();
        ui::pop_font();
    });
    ui.step();
    EXPECT_FLOAT_EQ(points, 13.0f);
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
