// kalvo-combine: output bytes, exit codes and messages, run as a real
// process on small workspace files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "app/persistence/session.hpp"
#include "test_settings_temp_dir.hpp"

extern char** environ;

namespace {

struct ToolRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

ToolRun run_tool(const kalvo::test::TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> argv_text{KALVO_COMBINE_PATH};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::string out_path = (dir / "stdout").string(), err_path = (dir / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ToolRun run;
    int rc = posix_spawn(&pid, KALVO_COMBINE_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = kalvo::test::file_bytes(out_path);
    run.err = kalvo::test::file_bytes(err_path);
    return run;
}

std::size_t line_count(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// Groups "b, a" and "x"; the same pattern twice, so duplicates exist.
kalvo::SessionState workspace(bool dedup, bool sort) {
    return {{{"g1", "b\na"}, {"g2", "x"}}, {{0, 1}, {0, 1}}, "-", "", "", dedup, sort};
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kalvo::write_workspace_file(dir / "sorted.json", workspace(true, true)));
        ASSERT_TRUE(kalvo::write_workspace_file(dir / "raw.json", workspace(false, false)));
        kalvo::test::put_file(dir / "broken.json", "{\"groups\": []}");
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    kalvo::test::TempDir dir;
};

}  // namespace

TEST_F(Cli, WritesTheResultFileBytesToStandardOutput) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::string sorted = path("sorted.json");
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
    ToolRun run = run_tool(dir, {sorted});
    EXPECT_NE(run.err.find("2 results"), std::string::npos) << run.err;
}

TEST_F(Cli, OutputFileGetsTheSameBytesAndStandardOutputNothing) {
    kalvo::test::put_file(dir / "out.csv", "older and longer content to be replaced");
    ToolRun run = run_tool(dir, {path("raw.json"), "--format", "csv", "--output", path("out.csv")});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(kalvo::test::file_bytes(dir / "out.csv"), "keyword\nb-x\na-x\nb-x\na-x\n");
}

TEST_F(Cli, FailuresExitWithOneLineAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string names;  // part of the message
    };
    const std::string sorted = path("sorted.json");
    const Case cases[] = {
        {{}, 2, "no workspace"},
        {{sorted, "--format", "xml"}, 2, "xml"},
        {{sorted, "--line-ending", "cr"}, 2, "--line-ending"},
        {{sorted, "--min-chars", "-1"}, 2, "--min-chars"},
        {{sorted, "--max-chars", "1.5"}, 2, "--max-chars"},
        {{sorted, "--include"}, 2, "--include"},
        {{sorted, "--bogus"}, 2, "--bogus"},
        {{sorted, path("raw.json")}, 2, "more than one"},
        {{path("missing.json")}, 1, "No such file or directory"},
        {{path("broken.json")}, 1, "not a valid workspace"},
        {{dir.path().string()}, 1, "Is a directory"},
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
    kalvo::test::put_file(dir / "plain", "x");
    ToolRun run = run_tool(dir, {path("sorted.json"), "--output", (dir / "plain" / "out.txt").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(line_count(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("Not a directory"), std::string::npos) << run.err;
    EXPECT_EQ(kalvo::test::file_bytes(dir / "plain"), "x");
}
