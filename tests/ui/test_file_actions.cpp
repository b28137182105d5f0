// The user's file and clipboard operations with a scripted dialog and an
// in-memory clipboard: what each outcome shows, what it stores, and that
// nothing happens without results.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop_session.hpp"
#include "app/file_actions.hpp"
#include "app/file_drop.hpp"
#include "app/perform_action.hpp"
#include "app/persistence/session.hpp"
#include "app/persistence/settings.hpp"
#include "core/combinator/engine.hpp"
#include "desktop_fakes.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo {
namespace {

using test::DesktopFixture;
using Kind = DialogOutcome::Kind;

// The system's own words for a save into a folder that does not exist,
// which differ by platform; the condition does not.
std::string missing_folder_words(const char* path) {
    // The write is really attempted and has to fail with the portable condition, so the words
    // returned for the expected toast are those of this very error and not of some other one.
    const std::error_code error = write_file_atomically(path, "");
    EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
    return error_description(error);
}

// Fills the results directly on the test's thread, without the window or a run job. The fixture's
// workspace gives four lines: "a x", "a y", "b x" and "b y".
void run(CombinatorApp& app) {
    app.elapsed_ms = run_combination(app.workspace.groups, app.workspace.patterns, app.workspace.options, app.results);
}

TEST(CopyResults, JoinsWithTheLineEndingAndSaysSo) {
    for (auto [ending, joined] : {std::pair{LineEnding::CRLF, "a x\r\na y\r\nb x\r\nb y"},
                                  std::pair{LineEnding::LF, "a x\na y\nb x\nb y"}}) {
        DesktopFixture f;
        f.app.settings.line_ending = ending;
        run(f.app);
        copy_results(f.app);
        // The line ending stands between entries only; nothing follows the last one.
        EXPECT_EQ(f.clipboard.text, joined);
        EXPECT_EQ(f.toast(), "클립보드에 복사되었습니다!");
        EXPECT_FALSE(f.app.status_is_error);
    }
}

TEST(CopyResults, FailureShowsTheFacilitysWords) {
    DesktopFixture f;
    run(f.app);
    // A clipboard reports failure by returning a non-empty text, and that text is shown to the
    // user unchanged after the app's own prefix.
    f.clipboard.failure = "xclip: Error: Can't open display";
    copy_results(f.app);
    EXPECT_EQ(f.toast(), "클립보드 복사 실패: xclip: Error: Can't open display");
    EXPECT_TRUE(f.app.status_is_error);
    EXPECT_EQ(f.app.results.size(), 4u);
}

TEST(CopyResults, BigListsReachTheClipboardInBlocksNeverJoinedWhole) {
    DesktopFixture f;
    // With CRLF between them these entries join to 9,488,888 bytes, above the 8 MiB asserted
    // below, so a copy handed over in one piece could not pass the block check.
    for (int i = 0; i < 600'000; ++i) f.app.results.push_back("keyword " + std::to_string(i));
    const std::string expected = clipboard_text(f.app.results, f.app.settings.line_ending);
    ASSERT_GT(expected.size(), std::size_t{8} << 20);
    // An in-frame size of 64 MiB keeps this copy on the calling thread, so the clipboard can be
    // inspected as soon as the call returns.
    copy_results(f.app, {.in_frame_bytes = std::size_t{64} << 20});
    EXPECT_TRUE(f.clipboard.text == expected);
    // The 64 extra bytes leave room for a block that passes 1 MiB with the entry that filled it.
    EXPECT_LE(f.clipboard.largest_block, (std::size_t{1} << 20) + 64) << "the text was built whole";
    EXPECT_EQ(f.toast(), "클립보드에 복사되었습니다!");
}

TEST(CopyResults, AboveTheLimitTheCopyIsRefusedUpFrontPointingToTheFileSave) {
    struct Case {
        std::size_t begin, end;  // a selection, or the whole list when equal
        std::uint64_t limit;
        bool refused;
    };
    // 100 entries of 10 bytes joined with LF: 1,099 bytes; entries 0-9: 109.
    const Case cases[] = {{0, 0, 1099, false}, {0, 0, 1098, true}, {0, 10, 109, false}, {0, 10, 108, true}};
    // The limit is inclusive: a text of exactly 1,099 or 109 bytes is copied, and a limit one byte
    // lower refuses it.
    for (const Case& c : cases) {
        DesktopFixture f;
        for (int i = 0; i < 100; ++i) f.app.results.push_back("keyword" + std::to_string(100 + i));
        f.app.settings.line_ending = LineEnding::LF;
        ExportTiming timing;
        timing.clipboard_limit_bytes = c.limit;
        if (c.begin == c.end) copy_results(f.app, timing);
        else copy_result_lines(f.app, c.begin, c.end, timing);
        // A refusal comes before the clipboard is called at all, so whatever the user had copied
        // earlier stays there.
        EXPECT_EQ(f.clipboard.copies, c.refused ? 0 : 1) << c.limit;
        EXPECT_EQ(f.app.status_is_error, c.refused);
        if (c.refused) {
            // The size is shown in whole megabytes, so these 1,099 bytes read as 0 MB.
            EXPECT_EQ(f.toast(), "결과가 너무 커서 클립보드에 담을 수 없습니다 (0 MB). 파일로 저장하세요 (Ctrl+S)");
        }
    }
    // Megabytes are millions of bytes, rounded to the nearest whole: 1,215.6 becomes 1,216, with a
    // comma between thousands.
    EXPECT_EQ(format_megabytes(454'300'000), "454 MB");
    EXPECT_EQ(format_megabytes(1'215'600'000), "1,216 MB");
}

TEST(CopyResults, NoResultsNoCopyNoMessage) {
    DesktopFixture f;
    copy_results(f.app);
    EXPECT_EQ(f.clipboard.copies, 0);
    EXPECT_FALSE(f.app.status_message);
}

TEST(SaveResults, ChosenFileIsWrittenAndItsFolderRemembered) {
    struct Case {
        ExportFormat format;
        LineEnding ending;
        const char* bytes;
    };
    // TXT has no ending after its last entry, while CSV closes every row. The CSV header line ends
    // in LF under both settings; the chosen ending applies to the keyword rows.
    const Case cases[] = {
        {ExportFormat::TXT, LineEnding::LF, "a x\na y\nb x\nb y"},
        {ExportFormat::TXT, LineEnding::CRLF, "a x\r\na y\r\nb x\r\nb y"},
        {ExportFormat::CSV, LineEnding::LF, "keyword\na x\na y\nb x\nb y\n"},
        {ExportFormat::CSV, LineEnding::CRLF, "keyword\na x\r\na y\r\nb x\r\nb y\r\n"},
    };
    for (const Case& c : cases) {
        DesktopFixture f;
        test::TempDir out;
        f.app.settings.default_export_format = c.format;
        f.app.settings.line_ending = c.ending;
        // A remembered folder that does not exist is still handed to the dialog as it is; the
        // request below shows it unchanged.
        f.app.settings.last_save_dir = "/no/such/folder";
        run(f.app);
        // The odd extension shows that the chosen name is used as given and that the format comes
        // from the settings, not from the file name.
        f.dialogs.choose(out / "picked.any");
        perform_action(f.app, ActionId::SaveResults);
        ASSERT_EQ(f.dialogs.requests.size(), 1u);
        const FileDialogRequest& asked = f.dialogs.requests[0];
        const bool csv = c.format == ExportFormat::CSV;
        EXPECT_EQ(asked.kind, DialogKind::Save);
        EXPECT_EQ(asked.title, "키워드 결과 저장");
        EXPECT_EQ(asked.filter_name, csv ? "CSV" : "TXT");
        EXPECT_EQ(asked.filter_extension, csv ? "csv" : "txt");
        EXPECT_EQ(asked.proposed_name, csv ? "keywords.csv" : "keywords.txt");
        EXPECT_EQ(asked.start_folder, "/no/such/folder");
        EXPECT_EQ(test::read_bytes(out / "picked.any"), c.bytes);
        EXPECT_EQ(f.toast(), "파일이 저장되었습니다!");
        EXPECT_EQ(f.app.settings.last_save_dir, out.path().string());
        // Written at once, not only at exit.
        EXPECT_EQ(load_settings().last_save_dir, out.path().string());
    }
}

TEST(SaveResults, NextDialogStartsInTheFolderJustUsed) {
    DesktopFixture f;
    test::TempDir out;
    run(f.app);
    f.dialogs.choose(out / "a.txt");
    save_results(f.app);
    // No second answer is queued, so this dialog ends without a file; only the folder it was asked
    // to start in matters here.
    save_results(f.app);
    ASSERT_EQ(f.dialogs.requests.size(), 2u);
    EXPECT_EQ(f.dialogs.requests[0].start_folder, "");
    EXPECT_EQ(f.dialogs.requests[1].start_folder, out.path().string());
}

TEST(SaveResults, OutcomesOtherThanSavedKeepTheFolder) {
    struct Case {
        const char* what;
        DialogOutcome answer;
        std::string toast;  // empty: none
    };
    const std::string missing_folder = missing_folder_words("/no/such/folder/k.txt");
    const Case cases[] = {
        {"cancelled", {Kind::Cancelled, {}, {}}, ""},
        {"dialog broke", {Kind::Failed, {}, "zenity: broke"}, "파일 저장 실패: zenity: broke"},
        {"no dialog", {Kind::Unavailable, {}, "zenity"}, "파일 선택 창을 열 수 없습니다 (zenity 필요)"},
        {"unwritable", {Kind::Chosen, "/no/such/folder/k.txt", {}}, "파일 저장 실패: " + missing_folder},
    };
    for (const Case& c : cases) {
        DesktopFixture f;
        f.app.settings.last_save_dir = "/before";
        run(f.app);
        // Each case scripts one dialog outcome, and only "unwritable" gets as far as trying to
        // write.
        f.dialogs.answers.push_back(c.answer);
        perform_action(f.app, ActionId::SaveResults);
        EXPECT_EQ(f.toast(), c.toast) << c.what;
        EXPECT_EQ(f.app.status_is_error, !c.toast.empty()) << c.what;
        EXPECT_EQ(f.app.settings.last_save_dir, "/before") << c.what;
        // The settings file is written only after a successful save, so in these cases it must not
        // even exist.
        EXPECT_FALSE(std::filesystem::exists(f.settings_file())) << c.what;
    }
}

TEST(SaveResults, NoResultsNoDialogNoMessage) {
    DesktopFixture f;
    // The results are checked before a dialog is opened: the user is not asked for a name when
    // there is nothing to save.
    perform_action(f.app, ActionId::SaveResults);
    EXPECT_TRUE(f.dialogs.requests.empty());
    EXPECT_FALSE(f.app.status_message);
}

TEST(WorkspaceFile, SaveWithoutResultsStillAsksAndWritesTheDocument) {
    DesktopFixture f;
    test::TempDir out;
    f.dialogs.choose(out / "w.json");
    perform_action(f.app, ActionId::SaveWorkspace);
    ASSERT_EQ(f.dialogs.requests.size(), 1u);
    const FileDialogRequest& asked = f.dialogs.requests[0];
    EXPECT_EQ(asked.kind, DialogKind::Save);
    EXPECT_EQ(asked.title, "작업 세트 저장");
    EXPECT_EQ(asked.filter_name, "JSON");
    EXPECT_EQ(asked.filter_extension, "json");
    EXPECT_EQ(asked.proposed_name, "keywords_workspace.json");
    EXPECT_EQ(asked.start_folder, "");
    // The file holds exactly what serialising the current workspace gives, so loading can reverse
    // it.
    EXPECT_EQ(test::read_bytes(out / "w.json"), write_session_state(session_state_of(f.app.workspace)));
    EXPECT_FALSE(f.app.status_message);  // a successful save is silent
}

TEST(WorkspaceFile, FailedSaveIsShownNotSilent) {
    DesktopFixture f;
    f.dialogs.choose("/no/such/folder/w.json");
    save_workspace_file(f.app);
    EXPECT_EQ(f.toast(), "파일 저장 실패: " + missing_folder_words("/no/such/folder/w.json"));
    EXPECT_TRUE(f.app.status_is_error);
}

TEST(WorkspaceFile, LoadReplacesTheWorkspaceAndKeepsResults) {
    DesktopFixture f;
    test::TempDir out;
    run(f.app);
    CombinatorApp other;
    // Empty lists have to come back as empty lists; a loader that filled in default groups or
    // patterns would fail the checks below.
    other.workspace.groups = {};
    other.workspace.patterns = {};
    other.workspace.options.separator = "-";
    test::put_file(out / "w.json", write_session_state(session_state_of(other.workspace)));
    f.dialogs.choose(out / "w.json");
    perform_action(f.app, ActionId::LoadWorkspace);
    ASSERT_EQ(f.dialogs.requests.size(), 1u);
    EXPECT_EQ(f.dialogs.requests[0].kind, DialogKind::Open);
    EXPECT_EQ(f.dialogs.requests[0].title, "작업 세트 불러오기");
    EXPECT_EQ(f.dialogs.requests[0].proposed_name, "");
    EXPECT_TRUE(f.app.workspace.groups.empty());
    EXPECT_TRUE(f.app.workspace.patterns.empty());
    EXPECT_EQ(f.app.workspace.options.separator, "-");
    // The results still belong to the workspace from before the load, and they stay until the next
    // run replaces them.
    EXPECT_EQ(f.app.results.size(), 4u);
    EXPECT_EQ(f.toast(), "작업 세트를 불러왔습니다!");
}

TEST(WorkspaceFile, FailedLoadSaysWhyAndChangesNothing) {
    DesktopFixture f;
    test::TempDir out;
    // This is valid JSON with a groups list, but it lacks the rest of a saved workspace. It must
    // be turned down as a whole rather than loaded in part.
    test::put_file(out / "not.json", "{\"groups\": []}");
    const SessionState before = session_state_of(f.app.workspace);
    struct Case {
        std::filesystem::path path;
        const char* toast;
    };
    for (const Case& c : {Case{out / "missing.json", "작업 세트 불러오기 실패: No such file or directory"},
                          Case{out / "not.json", "작업 세트 불러오기 실패: 작업 세트 파일이 아닙니다"}}) {
        f.dialogs.choose(c.path);
        load_workspace_file(f.app);
        EXPECT_EQ(f.toast(), c.toast);
        EXPECT_TRUE(f.app.status_is_error);
        // The comparison covers the whole saved state, so a load that changed one field before
        // failing would be noticed.
        EXPECT_EQ(session_state_of(f.app.workspace), before);
    }
}

TEST(WorkspaceFile, CancelStaysSilent) {
    DesktopFixture f;
    const SessionState before = session_state_of(f.app.workspace);
    // With no answers queued, both dialogs end as if the user had cancelled; the request count
    // proves that they were opened.
    save_workspace_file(f.app);
    load_workspace_file(f.app);
    EXPECT_EQ(f.dialogs.requests.size(), 2u);
    EXPECT_FALSE(f.app.status_message);
    EXPECT_EQ(session_state_of(f.app.workspace), before);
}

TEST(WorkspaceFile, NoDialogFacilityNamesWhatToInstall) {
    DesktopFixture f;
    // A null dialog pointer means that the system offers no file dialog, and the actions have to
    // cope with it.
    f.app.desktop.dialogs = nullptr;
    for (ActionId action : {ActionId::SaveWorkspace, ActionId::LoadWorkspace}) {
        // Cleared so that the second action cannot pass on the toast left by the first.
        f.app.status_message.reset();
        perform_action(f.app, action);
        EXPECT_TRUE(f.app.status_is_error);
        // Only the beginning is compared, because the words after it depend on the platform.
        EXPECT_TRUE(f.toast().starts_with("파일 선택 창을 열 수 없습니다")) << f.toast();
    }
}

TEST(FileDrop, WorkspaceLoadsTextAppendsOtherwiseNamed) {
    DesktopFixture f;
    test::TempDir out;
    CombinatorApp other;
    other.workspace.groups = {{"g", "q"}};
    test::put_file(out / "w.JSON", write_session_state(session_state_of(other.workspace)));
    // The file starts with a UTF-8 byte order mark, which must not end up in front of the first
    // keyword.
    test::put_file(out / "list.txt", "\xEF\xBB\xBFk1\nk2\n");
    // The length is given because the bytes contain zeros, at which a plain C string would stop.
    test::put_file(out / "image.png", std::string("\x89PNG\0\0", 6));

    // The last field is the index of the group whose keyword area was hit, here the second group;
    // nullopt means the drop landed on no area.
    FileDrop text{(out / "list.txt").string(), 0, 0, 1};
    f.app.file_drops = {text};
    apply_file_drops(f.app);
    // The group held "x\ny" without a final newline, so one is added before "k1"; the file's own
    // trailing newline is kept.
    EXPECT_EQ(f.app.workspace.groups[1].text, "x\ny\nk1\nk2\n");
    EXPECT_TRUE(f.app.file_drops.empty());

    f.app.file_drops = {FileDrop{(out / "image.png").string(), 0, 0, 0}};
    apply_file_drops(f.app);
    EXPECT_EQ(f.toast(), "열 수 없는 파일입니다: image.png");
    EXPECT_EQ(f.app.workspace.groups[0].text, "a\nb");

    // The same text file that was accepted above is refused here, since without a target group
    // there is nowhere to append it.
    f.app.file_drops = {FileDrop{(out / "list.txt").string(), 0, 0, std::nullopt}};
    apply_file_drops(f.app);
    EXPECT_EQ(f.toast(), "열 수 없는 파일입니다: list.txt");

    std::filesystem::create_directory(out / "folder");
    // A path ending in a slash has an empty last component, yet the toast must still name the
    // folder.
    f.app.file_drops = {FileDrop{(out / "folder").string() + "/", 0, 0, 0}};
    apply_file_drops(f.app);
    EXPECT_EQ(f.toast(), "열 수 없는 파일입니다: folder");

    // A workspace loads wherever it lands, a keyword area included.
    f.app.file_drops = {FileDrop{(out / "w.JSON").string(), 0, 0, 0}};
    // The extension is matched without regard to case, so "w.JSON" counts as a workspace.
    apply_file_drops(f.app);
    EXPECT_EQ(f.toast(), "작업 세트를 불러왔습니다!");
    ASSERT_EQ(f.app.workspace.groups.size(), 1u);
    EXPECT_EQ(f.app.workspace.groups[0].text, "q");
}

TEST(FileDrop, KoreanFileNamesAreOpenedAndNamedInTheirOwnLetters) {
    // Dropped names arrive as UTF-8, which Windows paths must not read in
    // the ANSI code page.
    DesktopFixture f;
    test::TempDir out;
    const std::filesystem::path list = out / path_from_utf8("키워드 목록.txt");
    test::put_file(list, "k1\n");
    // The drop carries the name as UTF-8 text, just as SDL delivers it, so opening the file
    // depends on converting it back to a path correctly.
    f.app.file_drops = {FileDrop{path_to_utf8(list), 0, 0, 1}};
    apply_file_drops(f.app);
    EXPECT_EQ(f.app.workspace.groups[1].text, "x\ny\nk1\n");

    const std::filesystem::path image = out / path_from_utf8("그림 파일.png");
    test::put_file(image, std::string("\x89PNG\0\0", 6));
    f.app.file_drops = {FileDrop{path_to_utf8(image), 0, 0, 0}};
    apply_file_drops(f.app);
    // The toast needs the name in UTF-8 again, so this checks the way back from path to text.
    EXPECT_EQ(f.toast(), "열 수 없는 파일입니다: 그림 파일.png");

    CombinatorApp other;
    other.workspace.groups = {{"g", "q"}};
    const std::filesystem::path workspace = out / path_from_utf8("작업.json");
    test::put_file(workspace, write_session_state(session_state_of(other.workspace)));
    f.app.file_drops = {FileDrop{path_to_utf8(workspace), 0, 0, std::nullopt}};
    apply_file_drops(f.app);
    EXPECT_EQ(f.toast(), "작업 세트를 불러왔습니다!");
}

TEST(FileDrop, SdlDropEventQueuesTheFile) {
    DesktopFixture f;
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    // SDL hands over ownership of this text and the receiver frees it with SDL's allocator, so it
    // has to come from SDL_strdup; a string literal could not be freed.
    event.drop.file = SDL_strdup("/tmp/w.json");
    EXPECT_TRUE(take_drop_event(f.app, event, nullptr));  // frees the text
    ASSERT_EQ(f.app.file_drops.size(), 1u);
    EXPECT_EQ(f.app.file_drops[0].path, "/tmp/w.json");
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    // False tells the caller that the event was not a drop and is still to be handled.
    EXPECT_FALSE(take_drop_event(f.app, other, nullptr));
}

// The separating newline is added only when there is text to separate from: "a" gets one, an empty
// text does not, so no blank first line appears.
TEST(AppendKeywordLines, StartsOnANewLine) {
    std::string text = "a";
    append_keyword_lines(text, "b\nc");
    EXPECT_EQ(text, "a\nb\nc");
    std::string empty;
    append_keyword_lines(empty, "b");
    EXPECT_EQ(empty, "b");
}

}  // namespace
}  // namespace kalvo

namespace kalvo {
namespace {

TEST(SdlClipboard, TextAboveItsLimitFailsNamingTheProgramToInstall) {
    // Larger texts would go out in one X request the server refuses, which
    // ends the program; they must fail before reaching the toolkit.
    SdlClipboard clipboard(4, "xclip");
    EXPECT_EQ(clipboard.set_text("12345"), "큰 텍스트는 xclip 필요");
}

}  // namespace
}  // namespace kalvo
