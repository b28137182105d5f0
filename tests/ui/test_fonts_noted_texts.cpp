// How the font library tells which group texts it has looked at: by the
// editor's revisions, with nothing kept per group. Every text up to the
// highest revision a look went over counts as noted, plus the texts whose
// edits it followed; these tests take the paths that could fool that.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/combinator_app.hpp"
#include "core/combinator/text_edit.hpp"
#include "ui/fonts.hpp"
#include "ui/text/scanned_text.hpp"
#include "ui/text/utf8.hpp"
#include "fake_atlas_texture.hpp"
#include "ui_harness.hpp"
#include "../wine_fonts.hpp"

namespace kalvo::test {
namespace {

constexpr double kNoBudget = 1e9;
// Long enough to be told by its hash as well as by its revision.
constexpr std::size_t kLong = 100 * 1024;

struct NotedTexts : ::testing::Test {
    UiHarness ui;
    ui::FontLibrary fonts;
    FakeAtlasTexture texture;
    CombinatorApp app;

    void SetUp() override {
        if (windows_fonts_missing_under_wine()) GTEST_SKIP() << "Wine has no Windows fonts";
        fonts.initialise(ui.io());
        ui.io().Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
        fonts.attach_texture(texture);
        if (!fonts.has_korean_font()) GTEST_SKIP() << "no Korean font";
    }
    static WorkspaceEditor::Clock::time_point now() { return WorkspaceEditor::Clock::now(); }
    // What the window does before each frame.
    void look() {
        fonts.note_app_text(app);
        fonts.add_pending_glyphs(kNoBudget);
    }
    bool drawable(char32_t c) { return body_font()->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr; }
    ImFont* body_font() {
        for (ImFont* font : ui.io().Fonts->Fonts)
            if (font->FontSize == ui::kBodyFontSize && std::string(font->GetDebugName()).starts_with("kalvo-ui-"))
                return font;
        return ui.io().Fonts->Fonts[0];
    }
    void splice(std::size_t group, std::size_t at, std::size_t removed, std::string_view inserted) {
        app.editor.splice_text(app.workspace, group_text(group), at, removed, inserted, now());
    }
    void append(std::size_t group, std::string_view inserted) {
        splice(group, app.workspace.groups[group].text.size(), 0, inserted);
    }
    // A keystroke as the keyword area makes it: the library is told the
    // edit, `reported` (what the area says it inserted), then the revision
    // the editor moved the text to. The text itself gets `inserted`.
    void typed(std::size_t group, std::string_view inserted, std::string_view reported) {
        const std::uint64_t before = app.editor.text_revision(app.workspace, group);
        std::string& text = app.workspace.groups[group].text;
        fonts.note_group_edit(group, TextEdit{text.size(), 0, std::string(reported)});
        apply_edit(text, TextEdit{text.size(), 0, std::string(inserted)});
        app.editor.text_changed(app.workspace, group_text(group), now());
        fonts.group_text_revised(group, text, before, app.editor.text_revision(app.workspace, group));
    }
    void typed(std::size_t group, std::string_view inserted) { typed(group, inserted, inserted); }
};

// Each case brings a character no text had before, by a path that could
// make the new bookkeeping take a text for noted that was never looked at.
// The cases run in a row on one workspace, a look after each.
TEST_F(NotedTexts, EveryNewCharacterIsNotedWhicheverWayItCame) {
    app.workspace.groups = {{"그룹 1", "a"}, {"그룹 2", "b"}, {"그룹 3", std::string(kLong, 'x')}};
    app.workspace.patterns = {{0, 1, 2}};
    app.editor.start_from(app.workspace);
    look();
    Workspace loaded = app.workspace;
    loaded.groups[0].text = "똠";
    const struct {
        const char* name;
        std::function<void()> change;
        char32_t brought;
    } cases[] = {
        {"a long text keeping its length", [&] { splice(2, 0, 3, "쓟"); }, U'쓟'},
        {"changed before a keystroke followed in another group", [&] {
             append(0, "\n뷁");
             typed(1, "c");
         }, U'뷁'},
        {"a keystroke in a text not looked at since it changed", [&] {
             append(1, "\n쀍");
             typed(1, "d");
         }, U'쀍'},
        {"keystrokes in a row after a change not looked at", [&] {
             append(1, "\n힣");
             typed(1, "e");
             typed(1, "f");
         }, U'힣'},
        {"redone after a look at the undone text", [&] {
             append(0, "\n뙜");
             app.editor.undo(app.workspace);
             look();
             app.editor.redo(app.workspace);
         }, U'뙜'},
        {"a load after a keystroke followed", [&] {
             typed(0, "g");
             app.editor.replace(app.workspace, loaded, "load");
         }, U'똠'},
        {"a text not looked at moving to a removed group's index", [&] {
             append(2, "\n똷");
             app.editor.remove_group(app.workspace, 1);
         }, U'똷'},
        {"a group removed and a new one at its index", [&] {
             app.editor.remove_group(app.workspace, 1);
             app.editor.add_group(app.workspace);
             append(1, "뛣");
         }, U'뛣'},
        {"changed outside the editor and reported", [&] {
             app.workspace.groups[0].text = "쨉";
             app.editor.texts_replaced(app.workspace);
         }, U'쨉'},
        {"a group added behind the editor's back", [&] { app.workspace.groups.push_back({"새", "쩝"}); }, U'쩝'},
        {"typed once the editor took the group in", [&] {
             app.editor.end_frame(app.workspace, now());
             look();
             append(2, "꿻");
         }, U'꿻'},
        {"another editor, counting its revisions from the start again", [&] {
             app = CombinatorApp{};
             app.workspace.groups = {{"새 작업", "퓌"}};
             app.editor.start_from(app.workspace);
         }, U'퓌'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(drawable(c.brought)) << "drawable before: no test";
        c.change();
        look();
        EXPECT_TRUE(drawable(c.brought));
    }
}

// A keystroke the library followed is never decoded again as a whole (a
// 498 MB text would be, for every keystroke): here the text gets a
// character the edit reported to the library does not hold, so a pass over
// the text would find it. Once the text gets a revision the library did not
// follow, it is looked at, and where no revision tells texts apart, every
// edited text is.
TEST_F(NotedTexts, AFollowedKeystrokeIsNotDecodedAgain) {
    const struct {
        const char* name;
        std::string text;
        bool revisions_known;
        char32_t hidden;
    } cases[] = {
        {"a short text", "a", true, U'뷁'},
        {"a long text", std::string(kLong, 'x'), true, U'쀍'},
        {"revisions unknown", "a", false, U'힣'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.workspace.groups = {{"그룹", c.text}, {"둘", "b"}};
        app.editor.start_from(app.workspace);
        if (!c.revisions_known) app.workspace.groups.push_back({"셋", ""});  // behind the editor's back
        look();
        std::string hidden;
        ui::text::append_utf8(hidden, c.hidden);
        typed(0, "b" + hidden, "b");
        look();
        EXPECT_EQ(drawable(c.hidden), !c.revisions_known);
        app.editor.texts_replaced(app.workspace);
        look();
        EXPECT_TRUE(drawable(c.hidden));
    }
}

// A table split appended to a group's text: the text before is noted
// (looked at under its revision), so only the scanned lines are; with a
// text before that was never looked at, the whole text is left for the
// next look.
TEST_F(NotedTexts, AnAppendedSplitNeedsTheTextBeforeItNoted) {
    app.workspace.groups = {{"그룹", "a"}};
    app.editor.start_from(app.workspace);
    look();
    const std::string lines = "뷁\nb";
    const auto split_into = [&](std::size_t group) {
        const std::uint64_t before = app.editor.text_revision(app.workspace, group);
        app.editor.append_lines(app.workspace, group, lines);
        const std::string& text = app.workspace.groups[group].text;
        fonts.adopt_group_text(group, text, ui::text::scan_text(lines), app.editor.text_revision(app.workspace, group),
                               before);
    };
    split_into(0);
    EXPECT_TRUE(fonts.has_pending()) << "the scanned lines are noted at once";
    fonts.add_pending_glyphs(kNoBudget);
    EXPECT_TRUE(drawable(U'뷁'));
    // The text before the lines holds a character no look has seen yet
    // (put in behind the library's back, under a revision it never saw).
    app.workspace.groups[0].text += "\n쀍";
    app.editor.texts_replaced(app.workspace);
    split_into(0);
    look();
    EXPECT_TRUE(drawable(U'쀍'));
}

}  // namespace
}  // namespace kalvo::test
