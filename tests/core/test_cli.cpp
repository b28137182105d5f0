// kalvo-combine: output bytes, exit codes and messages, run as a real
// process on small workspace files.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Runs the kalvo-combine program in a child process and compares its exit code, standard output
// and standard error with expected text. Each test gets a fresh folder holding three workspace
// files, and run_tool starts the program with the child's two output streams sent to files in that
// folder. The Windows and POSIX versions of run_tool follow the same sequence: open the files,
// start, wait for the end, then read the files back into a ToolRun. Later runs in one test reuse
// the same two files, so a ToolRun holds copies of the bytes.
extern char** environ;
#endif

#include <algorithm>

#include "app/persistence/session.hpp"
#include "core/import/import_file.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"
#include "test_settings_temp_dir.hpp"

namespace {

// The exit code stays -1 when no exit status was obtained, for example because the start failed.
// No test expects -1, so such a run cannot pass as a success or as one of the tool's own failures.
struct ToolRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

#ifdef _WIN32
// One argument as CommandLineToArgvW reads it back: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character is known, since only those before a
        // quote need doubling. One backslash and a quote give 1 * 2 + 1 = 3 backslashes and the
        // quote: two for the literal backslash, one to escape the quote. Before another character
        // the run is copied as it was.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows directly, so trailing backslashes are doubled too. With a single
    // one, an argument ending in a backslash would escape the closing quote and swallow the
    // arguments after it.
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

HANDLE inheritable_file(const std::filesystem::path& path) {
    // The TRUE makes the handle inheritable; without it the child could not write to the file.
    // CREATE_ALWAYS below empties what an earlier run in the same folder left.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The tool lies beside the test program.
std::filesystem::path tool_path() {
    wchar_t self[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(std::wstring(self, length)).parent_path() / L"kalvo-combine.exe";
}

ToolRun run_tool(const kalvo::test::TempDir& dir, const std::vector<std::string>& args) {
    std::wstring command = quoted(tool_path().wstring());
    for (const auto& arg : args) command += L" " + quoted(kalvo::path_from_utf8(arg).wstring());
    HANDLE out = inheritable_file(dir / "stdout");
    HANDLE err = inheritable_file(dir / "stderr");
    if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot create the files for the tool's output: " << GetLastError();
        return {};
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    ToolRun run;
    // Wine under heavy load has been seen to refuse a start now and then;
    // a second try tells that apart from a tool that cannot start.
    BOOL started = FALSE;
    // The program name argument is null, so the system takes it from the first quoted word of the
    // command line. CreateProcessW may write into that buffer, which is why it gets the string's
    // own mutable data. The TRUE lets the child inherit the two file handles.
    for (int attempt = 0; attempt < 3 && !started; ++attempt)
        started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &process);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        ADD_FAILURE() << "cannot start the tool: error " << GetLastError();
        return run;
    }
    // The output files are read only after the process has ended; earlier they could still be
    // incomplete.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) run.exit_code = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.out = kalvo::test::file_bytes(dir / "stdout");
    run.err = kalvo::test::file_bytes(dir / "stderr");
    return run;
}
#else
ToolRun run_tool(const kalvo::test::TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv_text{KALVO_COMBINE_PATH};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // The pointers refer to the strings inside argv_text, so they are collected only once that
    // vector has its final size; growing it afterwards could leave them dangling. The null pointer
    // added last marks the end of the list for posix_spawn.
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::string out_path = (dir / "stdout").string(), err_path = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens take place in the child, so the test program's own standard output is not
    // touched. O_TRUNC clears the previous run's bytes, which lets one test call run_tool
    // repeatedly.
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ToolRun run;
    int rc = posix_spawn(&pid, KALVO_COMBINE_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly. With no child there is nothing to wait for,
    // and the untouched -1 tells the caller.
    if (rc != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit; a child ended by a signal is reported as
    // -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = kalvo::test::file_bytes(out_path);
    run.err = kalvo::test::file_bytes(err_path);
    return run;
}
#endif

// What the system says when reading `path` fails, and why it failed.
std::string read_failure_words(const std::filesystem::path& path, std::error_code& error) {
    // The failure is provoked here in the test process, so the expected words come from the
    // running platform instead of being fixed in the test.
    EXPECT_FALSE(kalvo::read_whole_file(path, error).has_value()) << path;
    return kalvo::error_description(error);
}

// Counts newline characters, not pieces of text: a message without its final newline counts as 0,
// so a test that expects 1 also requires the line to be ended.
std::size_t line_count(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// Groups "b, a" and "x"; the same pattern twice, so duplicates exist.
kalvo::SessionState workspace(bool dedup, bool sort) {
    // The two switches are positional and of the same type, dedup before sort, so swapping them
    // would still compile. Each pattern gives 2 x 1 = 2 entries and there are two patterns, so 4
    // are generated: b-x, a-x, b-x, a-x. With both switches on, a-x and b-x remain.
    return {{{"g1", "b\na"}, {"g2", "x"}}, {{0, 1}, {0, 1}}, "-", "", "", dedup, sort};
}

// A fatal failure in SetUp keeps the test body from running, so no test starts without its two
// good workspaces. The third file, broken.json, is well-formed JSON that must still be refused as
// a workspace. Names go through UTF-8 in path(), since run_tool takes its arguments in that
// encoding.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kalvo::write_workspace_file(dir / "sorted.json", workspace(true, true)));
        ASSERT_TRUE(kalvo::write_workspace_file(dir / "raw.json", workspace(false, false)));
        kalvo::test::put_file(dir / "broken.json", "{\"groups\": []}");
    }
    std::string path(const char* name) const { return kalvo::path_to_utf8(dir / kalvo::path_from_utf8(name)); }
    kalvo::test::TempDir dir;
};

}  // namespace

TEST_F(Cli, WritesTheResultFileBytesToStandardOutput) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::string sorted = path("sorted.json");
    // Both results are 3 characters long, so a maximum of 3 keeps them, while a minimum of 4 or a
    // maximum of 2 leaves none; CSV then still has its header. The expected count is 4 even with a
    // filter that matches nothing, because it is taken before duplicates and filters are removed.
    const Case cases[] = {
        {{sorted}, "a-x\nb-x"},
        {{path("raw.json")}, "b-x\na-x\nb-x\na-x"},  // the workspace's own switches
        {{sorted, "--format", "csv", "--line-ending", "crlf"}, "keyword\na-x\r\nb-x\r\n"},
        {{sorted, "--line-ending", "crlf"}, "a-x\r\nb-x"},
        {{sorted, "--include", "a"}, "a-x"},
        {{sorted, "--exclude", "a"}, "b-x"},
        {{sorted, "--max-chars", "3"}, "a-x\nb-x"},
        {{sorted, "--min-chars", "4"}, ""},
        {{"--format", "csv", sorted, "--max-chars", "2"}, "keyword\n"},
        {{sorted, "--expected"}, "4\n"},
        {{"--expected", sorted, "--include", "zzz"}, "4\n"},
    };
    for (const auto& c : cases) {
        ToolRun run = run_tool(dir, c.args);
        std::string what = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.exit_code, 0) << what << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << what;
    }
    // The summary goes to standard error, which keeps standard output to the result bytes alone.
    // It counts what is left after removing duplicates, 2 of the 4 generated.
    ToolRun run = run_tool(dir, {sorted});
    EXPECT_NE(run.err.find("2 results"), std::string::npos) << run.err;
}

TEST_F(Cli, OutputFileGetsTheSameBytesAndStandardOutputNothing) {
    // The old content is longer than the new, so writing over it without cutting the file would
    // leave a visible tail.
    kalvo::test::put_file(dir / "out.csv", "older and longer content to be replaced");
    ToolRun run = run_tool(dir, {path("raw.json"), "--format", "csv", "--output", path("out.csv")});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(kalvo::test::file_bytes(dir / "out.csv"), "keyword\nb-x\na-x\nb-x\na-x\n");
}

// The system's null device takes the result and is left as it is; its
// console name is the standard output, whatever it was redirected to.
TEST_F(Cli, DeviceNamesAreWrittenInPlace) {
    struct Case {
        std::string output;
        std::string out;  // what reaches standard output
    };
#ifdef _WIN32
    // Device names count in either letter case, and NUL is still the device when a folder stands
    // before it.
    const Case cases[] = {
        {"NUL", ""},
        {"nul", ""},
        {path("NUL"), ""},
        {"\\\\.\\NUL", ""},
        {"CON", "a-x\nb-x"},
        {"con", "a-x\nb-x"},
        {"CONOUT$", "a-x\nb-x"},
    };
#else
    const Case cases[] = {
        {"/dev/null", ""},
        {"/dev/stdout", "a-x\nb-x"},
    };
#endif
    for (const auto& c : cases) {
        ToolRun run = run_tool(dir, {path("sorted.json"), "--output", c.output});
        EXPECT_EQ(run.exit_code, 0) << c.output << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.output;
    }
    // Nothing was left beside the workspace: no temporary, no file named after the device.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = kalvo::path_to_utf8(entry.path().filename());
        EXPECT_TRUE(name == "sorted.json" || name == "raw.json" || name == "broken.json" || name == "stdout" ||
                    name == "stderr")
            << name;
    }
}

TEST_F(Cli, FailuresExitWithOneLineAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string names;  // part of the message
    };
    const std::string sorted = path("sorted.json");
    // The messages carry the system's own words, which differ by platform.
    std::error_code missing, folder;
    const std::string missing_words = read_failure_words(dir / "missing.json", missing);
    const std::string folder_words = read_failure_words(dir.path(), folder);
    EXPECT_EQ(missing, std::errc::no_such_file_or_directory);
    // Linux refuses to read a folder; Windows refuses to open one.
    EXPECT_TRUE(folder == std::errc::is_a_directory || folder == std::errc::permission_denied) << folder.message();
    // Exit code 2 stands for a command line that cannot be used, 1 for a workspace that cannot be
    // read or is not valid. The loop puts an --output pair before each case's arguments, so the
    // first case still has no workspace, and each failure has a file it could wrongly have
    // created.
    const Case cases[] = {
        {{}, 2, "no workspace"},
        {{sorted, "--format", "xml"}, 2, "xml"},
        {{sorted, "--line-ending", "cr"}, 2, "--line-ending"},
        {{sorted, "--min-chars", "-1"}, 2, "--min-chars"},
        {{sorted, "--max-chars", "1.5"}, 2, "--max-chars"},
        {{sorted, "--include"}, 2, "--include"},
        {{sorted, "--bogus"}, 2, "--bogus"},
        {{sorted, path("raw.json")}, 2, "more than one"},
        {{sorted, "--format", "xlsx", "--output"}, 2, "--output"},
        {{path("missing.json")}, 1, missing_words},
        {{path("broken.json")}, 1, "not a valid workspace"},
        {{kalvo::path_to_utf8(dir.path())}, 1, folder_words},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--output", path("never.txt")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun run = run_tool(dir, args);
        std::string what = ::testing::PrintToString(args);
        EXPECT_EQ(run.exit_code, c.exit_code) << what;
        EXPECT_EQ(line_count(run.err), 1u) << what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.names), std::string::npos) << what << "\n" << run.err;
        EXPECT_EQ(run.out, "") << what;
        EXPECT_FALSE(std::filesystem::exists(dir / "never.txt")) << what;
    }
}

TEST_F(Cli, UnwritableOutputFailsAndKeepsNoPartialFile) {
    // A regular file stands where the output path needs a folder, so the write fails whatever the
    // user's permissions. The same write is tried here first to learn the system's words, which
    // the tool's single line must then contain.
    kalvo::test::put_file(dir / "plain", "x");
    const auto target = dir / "plain" / "out.txt";
    std::error_code refusal = kalvo::write_file_atomically(target, "");
    // A file in place of a folder: Linux says so, Windows finds no such path.
    EXPECT_TRUE(refusal == std::errc::not_a_directory || refusal == std::errc::no_such_file_or_directory)
        << refusal.message();
    ToolRun run = run_tool(dir, {path("sorted.json"), "--output", kalvo::path_to_utf8(target)});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(line_count(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(kalvo::error_description(refusal)), std::string::npos) << run.err;
    EXPECT_EQ(kalvo::test::file_bytes(dir / "plain"), "x");
}

TEST_F(Cli, KoreanFileNamesWorkAsWorkspaceAndOutput) {
    const auto workspace_path = dir / kalvo::path_from_utf8("작업 공간.json");
    const auto output_path = dir / kalvo::path_from_utf8("키워드 결과.txt");
    ASSERT_TRUE(kalvo::write_workspace_file(workspace_path, workspace(true, true)));
    ToolRun run = run_tool(dir, {kalvo::path_to_utf8(workspace_path), "--output", kalvo::path_to_utf8(output_path)});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(kalvo::test::file_bytes(output_path), "a-x\nb-x");

    // A failure names the file as it was given, in UTF-8.
    run = run_tool(dir, {path("없는 파일.json")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("없는 파일.json"), std::string::npos) << run.err;
}

TEST_F(Cli, XlsxNeedsAnOutputFile) {
    // This is refused as a usage error, with code 2, although the workspace itself is good.
    ToolRun run = run_tool(dir, {path("sorted.json"), "--format", "xlsx"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("--format xlsx needs --output"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

#ifdef KALVO_HAS_XLSX
TEST_F(Cli, XlsxWorkbookHoldsTheHeaderAndTheResultsInOrder) {
    ToolRun run = run_tool(dir, {path("raw.json"), "--format", "xlsx", "--output", path("결과.xlsx")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const kalvo::ImportedTable book = kalvo::import_table_file(dir / kalvo::path_from_utf8("결과.xlsx"));
    ASSERT_EQ(book.problem, kalvo::ImportProblem::None);
    const std::vector<std::string> expected{"keyword", "b-x", "a-x", "b-x", "a-x"};
    // The header is an ordinary row to the importer, so 1 + 4 = 5 rows are expected. Both size
    // checks are fatal because the loop below reads cells by index.
    ASSERT_EQ(book.table.row_count, expected.size());
    ASSERT_EQ(book.table.column_count(), 1u);
    for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(book.table.cell(r, 0), expected[r]) << r;
}
#endif
