// File dialog backends: the dialog programs' argument vectors, how their
// exit status and standard error are read, and the order of the chain.
#include <gtest/gtest.h>

#include "fake_process_runner.hpp"
#include "platform/file_dialog.hpp"
#include "test_settings_temp_dir.hpp"

namespace kalvo {
namespace {

using test::FakeProcessRunner;
using Kind = DialogOutcome::Kind;

// Checks the helpers that turn a FileDialogRequest into a command line for zenity or kdialog, the
// functions that turn a ProcessResult back into a DialogOutcome, and the classes that join the
// two. The request builders here feed the argument tests directly and ProgramDialog through a fake
// runner, which hands back a prepared result and records what it was asked to start, so these
// tests open no real window. DialogChain is tried with scripted backends that count their calls.
// The last tests cover decoding of file URIs and the portal dialog when the session bus cannot be
// reached.
FileDialogRequest save_request(std::string start_folder = {}) {
    return {DialogKind::Save, "키워드 결과 저장", "CSV", "csv", "keywords.csv", std::move(start_folder)};
}
// Open requests carry an empty proposed name, which is why the argument lists expected for them
// hold no file name.
FileDialogRequest open_request(std::string start_folder = {}) {
    return {DialogKind::Open, "작업 세트 불러오기", "JSON", "json", "", std::move(start_folder)};
}

TEST(ZenityArguments, SaveStartsInAnExistingFolderWithTheProposedName) {
    // The folder has to exist on disk: a start folder that is missing is left out of the
    // arguments, as the next test shows.
    test::TempDir dir;
    const auto args = zenity_arguments(save_request(dir.path().string()));
    const std::vector<std::string> want{"zenity",
                                        "--file-selection",
                                        "--title=키워드 결과 저장",
                                        "--save",
                                        "--confirm-overwrite",
                                        "--filename=" + (dir.path() / "keywords.csv").string(),
                                        "--file-filter=CSV | *.csv"};
    EXPECT_EQ(args, want);
}

TEST(ZenityArguments, MissingOrNoStartFolderLeavesTheDialogsOwnChoice) {
    // An empty folder and one that does not exist must give the same arguments. The folder is also
    // printed on failure, to tell the two rounds apart.
    for (const std::string folder : {"", "/no/such/folder/anywhere"}) {
        const auto save = zenity_arguments(save_request(folder));
        // Index 5 follows the program name, --file-selection, --title, --save and
        // --confirm-overwrite. The name stands alone here, with no folder in front.
        EXPECT_EQ(save[5], "--filename=keywords.csv") << folder;
        const auto open = zenity_arguments(open_request(folder));
        // With neither folder nor name to pass, the --filename argument is dropped altogether
        // instead of being sent empty.
        const std::vector<std::string> want{"zenity", "--file-selection", "--title=작업 세트 불러오기",
                                            "--file-filter=JSON | *.json"};
        EXPECT_EQ(open, want) << folder;
    }
}

TEST(ZenityArguments, UserTextStaysOneArgument) {
    // A title or name with shell syntax is handed over as it is, never parsed.
    FileDialogRequest request = save_request();
    request.title = "a; rm -rf ~ $(x) 'q\"";
    request.proposed_name = "k w.txt";
    const auto args = zenity_arguments(request);
    EXPECT_EQ(args[2], "--title=a; rm -rf ~ $(x) 'q\"");
    EXPECT_EQ(args[5], "--filename=k w.txt");
}

// kdialog takes the start path as a plain argument after the mode, and its filter puts the pattern
// before the label: "*.csv|CSV", where zenity gets "CSV | *.csv". Without a start folder the open
// dialog is given "." so that the filter keeps its position.
TEST(KdialogArguments, SaveAndOpen) {
    test::TempDir dir;
    const std::vector<std::string> save{"kdialog",  "--title", "키워드 결과 저장", "--getsavefilename",
                                        (dir.path() / "keywords.csv").string(), "*.csv|CSV"};
    EXPECT_EQ(kdialog_arguments(save_request(dir.path().string())), save);
    const std::vector<std::string> open{"kdialog", "--title", "작업 세트 불러오기", "--getopenfilename", ".",
                                        "*.json|JSON"};
    EXPECT_EQ(kdialog_arguments(open_request()), open);
}

// One row of the table below. The last field is compared with the path when the outcome is Chosen
// and with the message otherwise.
struct OutcomeCase {
    const char* what;
    ProcessResult result;
    Kind kind;
    std::string path_or_message;
};

TEST(DialogProgramOutcome, ExitStatusAndErrorsTellTheCasesApart) {
    // Exit status 1 alone cannot separate a cancel from a missing display, so the rows with status
    // 1 differ in standard error: harmless GTK output stays a cancel, "cannot open display"
    // becomes Unavailable. For other failures the message quotes the last error line, so
    // "warning\nsomething broke\n" gives "zenity: something broke", and falls back to the exit
    // status when nothing was printed.
    const OutcomeCase cases[] = {
        {"chosen", FakeProcessRunner::exited(0, "/tmp/a b.csv\n"), Kind::Chosen, "/tmp/a b.csv"},
        {"chosen, no newline", FakeProcessRunner::exited(0, "/tmp/x"), Kind::Chosen, "/tmp/x"},
        {"nothing printed", FakeProcessRunner::exited(0, ""), Kind::Cancelled, ""},
        {"cancel", FakeProcessRunner::exited(1), Kind::Cancelled, ""},
        {"cancel with GTK chatter", FakeProcessRunner::exited(1, "", "Gtk-Message: 10:00: GtkDialog mapped\n"),
         Kind::Cancelled, ""},
        {"no display: same exit status as cancel",
         FakeProcessRunner::exited(1, "", "(zenity:1): Gtk-WARNING **: cannot open display: :9\n"), Kind::Unavailable,
         "zenity"},
        {"not installed", FakeProcessRunner::not_found(), Kind::Unavailable, "zenity"},
        {"broken", FakeProcessRunner::exited(255, "", "warning\nsomething broke\n"), Kind::Failed,
         "zenity: something broke"},
        {"broken, silent", FakeProcessRunner::exited(5), Kind::Failed, "zenity: exit status 5"},
        {"killed", FakeProcessRunner::killed(), Kind::Failed, "zenity ended abnormally"},
    };
    for (const OutcomeCase& c : cases) {
        const DialogOutcome outcome = zenity_outcome(c.result);
        EXPECT_EQ(outcome.kind, c.kind) << c.what;
        // Cancelled rows expect an empty string here, so a cancel must not carry a message.
        const std::string got = outcome.kind == Kind::Chosen ? outcome.path.string() : outcome.message;
        EXPECT_EQ(got, c.path_or_message) << c.what;
    }
    // The same rule for kdialog, whose display error is worded by Qt: status 1 with that text is
    // Unavailable, status 1 in silence is a cancel.
    EXPECT_EQ(kdialog_outcome(FakeProcessRunner::exited(1, "", "qt.qpa.xcb: could not connect to display\n")).kind,
              Kind::Unavailable);
    EXPECT_EQ(kdialog_outcome(FakeProcessRunner::exited(1)).kind, Kind::Cancelled);
}

TEST(ProgramDialog, StartsTheProgramWithItsArgumentsAndKeepsTheWindowAlive) {
    FakeProcessRunner runner;
    // The prepared answer must be queued before show() runs, and its trailing newline must be gone
    // from the path checked below.
    runner.answers.push_back(FakeProcessRunner::exited(0, "/tmp/k.json\n"));
    int pumps = 0;
    ProgramDialog dialog(runner, zenity_arguments, zenity_outcome, [&] { ++pumps; });
    const DialogOutcome outcome = dialog.show(open_request());
    EXPECT_EQ(outcome.kind, Kind::Chosen);
    EXPECT_EQ(outcome.path, "/tmp/k.json");
    ASSERT_EQ(runner.requests.size(), 1u);
    EXPECT_EQ(runner.requests[0].argv, zenity_arguments(open_request()));
    EXPECT_EQ(runner.requests[0].timeout.count(), 0);  // the user takes the time it takes
    // ASSERT rather than EXPECT, because the next line calls the callback and needs it to be set.
    ASSERT_TRUE(runner.requests[0].while_waiting);
    // The fake runner does not call the callback during show(), so this single call accounts for
    // the count of 1.
    runner.requests[0].while_waiting();
    EXPECT_EQ(pumps, 1);
}

// A dialog ended because the window is quitting chose nothing: no error
// toast, whatever the program would have said about being killed.
TEST(ProgramDialog, ADialogEndedOnQuitIsCancelled) {
    FakeProcessRunner runner;
    // Only the start and the stop are filled in; the rest of the result keeps its defaults, so the
    // stopped flag has to decide the outcome.
    ProcessResult stopped;
    stopped.start = ProcessResult::Start::Started;
    stopped.stopped = true;
    runner.answers.push_back(stopped);
    bool quitting = false;
    // The last callback reads the flag by reference. Turning it to true after show() must
    // therefore change what stop_waiting returns, which proves that the answer is asked for afresh
    // on each call and not stored when the program starts.
    ProgramDialog dialog(runner, zenity_arguments, zenity_outcome, [] {}, [&] { return quitting; });
    EXPECT_EQ(dialog.show(open_request()).kind, Kind::Cancelled);
    ASSERT_TRUE(runner.requests[0].stop_waiting);
    EXPECT_FALSE(runner.requests[0].stop_waiting());
    quitting = true;
    EXPECT_TRUE(runner.requests[0].stop_waiting());
}

// A backend that gives the same outcome on each call and counts the calls, so a test can tell
// whether the chain reached it.
class ScriptedDialog : public FileDialogs {
public:
    explicit ScriptedDialog(DialogOutcome outcome) : outcome_(std::move(outcome)) {}
    DialogOutcome show(const FileDialogRequest&) override {
        ++shown;
        return outcome_;
    }
    int shown = 0;

private:
    DialogOutcome outcome_;
};

TEST(DialogChain, MovesOnOnlyWhileABackendIsUnavailable) {
    ScriptedDialog portal({Kind::Unavailable, {}, "xdg-desktop-portal"});
    ScriptedDialog zenity({Kind::Failed, {}, "zenity: broke"});
    // This backend would succeed if asked, so its count of 0 proves that the chain stopped at the
    // failure before it.
    ScriptedDialog kdialog({Kind::Chosen, "/x", {}});
    DialogChain chain({&portal, &zenity, &kdialog}, "zenity");
    const DialogOutcome outcome = chain.show(save_request());
    EXPECT_EQ(outcome.kind, Kind::Failed);  // a broken dialog is reported, not skipped
    EXPECT_EQ(outcome.message, "zenity: broke");
    EXPECT_EQ(kdialog.shown, 0);
}

TEST(DialogChain, NothingAvailableNamesWhatToInstall) {
    ScriptedDialog portal({Kind::Unavailable, {}, "xdg-desktop-portal"});
    ScriptedDialog zenity({Kind::Unavailable, {}, "zenity"});
    DialogChain chain({&portal, &zenity}, "zenity");
    const DialogOutcome outcome = chain.show(open_request());
    EXPECT_EQ(outcome.kind, Kind::Unavailable);
    EXPECT_EQ(outcome.message, "zenity");
    // Both backends must have been asked before the chain gives up.
    EXPECT_EQ(portal.shown + zenity.shown, 2);
}

TEST(FileUri, LocalPathsAreDecoded) {
    // Escapes are decoded byte by byte: %20 is a space, and the three bytes ED 82 A4 form one
    // UTF-8 character.
    EXPECT_EQ(path_from_file_uri("file:///tmp/a%20b/%ED%82%A4.json"), "/tmp/a b/키.json");
    EXPECT_EQ(path_from_file_uri("file://localhost/x"), "/x");
    // A percent sign without two hex digits after it is kept as it stands.
    EXPECT_EQ(path_from_file_uri("file:///100%"), "/100%");
    // Another scheme, or a host other than localhost, names no local file and gives an empty path.
    EXPECT_EQ(path_from_file_uri("https://example.invalid/x"), "");
    EXPECT_EQ(path_from_file_uri("file://otherhost/x"), "");
}

#ifndef _WIN32
TEST(PortalFileDialog, NoSessionBusMeansUnavailable) {
    test::TempDir dir;
    // Points the session bus at a socket that does not exist, so the connection fails and a portal
    // running on the machine is not reached.
    test::EnvVar bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir / "no-bus").string());
    PortalFileDialog portal({});
    EXPECT_EQ(portal.show(save_request()).kind, Kind::Unavailable);
}
#endif

}  // namespace
}  // namespace kalvo
