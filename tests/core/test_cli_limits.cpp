// kalvo-combine on inputs that cannot work: runs too large for memory,
// inputs that never end, and output paths that name a descriptor.
#ifndef _WIN32  // fork, resource limits and descriptor paths: POSIX only
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/persistence/session.hpp"
#include "child_process.hpp"
#include "platform/atomic_file.hpp"
#include "test_settings_temp_dir.hpp"

namespace {

using kalvo::test::Child;
using kalvo::test::ChildSetup;

// `count` distinct keywords, one per line.
std::string keywords(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += "k" + std::to_string(i) + "\n";
    return text;
}

struct Outcome {
    int status;
    std::string out, err;
};

class CliLimits : public ::testing::Test {
protected:
    Outcome run(std::vector<std::string> args) {
        args.insert(args.begin(), KALVO_COMBINE_PATH);
        ChildSetup setup;
        setup.stdout_path = (dir / "stdout").string();
        setup.stderr_path = (dir / "stderr").string();
        int status = Child::spawn(setup, args).wait();
        return {status, kalvo::test::file_bytes(dir / "stdout"), kalvo::test::file_bytes(dir / "stderr")};
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    kalvo::test::TempDir dir;
};

TEST_F(CliLimits, RunsThatCannotFitInMemoryAreRefusedBeforeGenerating) {
    // 10^12 entries; and 2^70 (the count saturates) from one group repeated.
    kalvo::SessionState huge{{{"a", keywords(1000)}, {"b", keywords(1000)}, {"c", keywords(1000)},
                              {"d", keywords(1000)}},
                             {{0, 1, 2, 3}}, " ", "", "", true, false};
    kalvo::SessionState saturated{{{"a", "x\ny"}}, {kalvo::Pattern(70, 0)}, " ", "", "", false, true};
    ASSERT_TRUE(kalvo::write_workspace_file(dir / "huge.json", huge));
    ASSERT_TRUE(kalvo::write_workspace_file(dir / "saturated.json", saturated));
    for (const char* name : {"huge.json", "saturated.json"}) {
        Outcome o = run({path(name), "--output", path("out.txt")});
        EXPECT_EQ(o.status, 1) << name << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_NE(o.err.find("combinations need about"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(kalvo::test::folder_entries(dir.path()),
                  (std::vector<std::string>{"huge.json", "saturated.json", "stderr", "stdout"}));
    }
}

TEST_F(CliLimits, InputsLargerThanTheLimitAreRefusedWithTheLimitNamed) {
    // A sparse file one byte over the limit costs no disk; /dev/zero never
    // ends and has no size to check first.
    {
        std::FILE* f = std::fopen(path("big.json").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        std::filesystem::resize_file(dir / "big.json", kalvo::kMaxReadBytes + 1);
    }
    for (std::string input : {path("big.json"), std::string("/dev/zero")}) {
        Outcome o = run({input});
        EXPECT_EQ(o.status, 1) << input;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_NE(o.err.find("larger than 1 GiB"), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

TEST_F(CliLimits, DescriptorPathsAreWrittenThroughNotReplaced) {
    kalvo::SessionState small{{{"a", "x\ny"}}, {{0}}, " ", "", "", false, false};
    ASSERT_TRUE(kalvo::write_workspace_file(dir / "ws.json", small));
    for (std::string target : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        kalvo::test::put_file(dir / "log.txt", "keep\n");
        ChildSetup setup;
        setup.stdout_path = path("log.txt");
        setup.stdout_append = true;  // the shell's ">> log.txt"
        setup.stderr_path = path("stderr");
        int status = Child::spawn(setup, {KALVO_COMBINE_PATH, path("ws.json"), "--output", target}).wait();
        EXPECT_EQ(status, 0) << target << kalvo::test::file_bytes(dir / "stderr");
        EXPECT_EQ(kalvo::test::file_bytes(dir / "log.txt"), "keep\nx\ny") << target;
    }
}

// Other names of the same descriptor: what decides is what the path leads
// through, not how it is spelled. Each runs from a shell whose standard
// output appends to log.txt; $$ is that shell, another process.
TEST_F(CliLimits, EveryNameLeadingToADescriptorIsWrittenThrough) {
    kalvo::SessionState small{{{"a", "x\ny"}}, {{0}}, " ", "", "", false, false};
    ASSERT_TRUE(kalvo::write_workspace_file(dir / "ws.json", small));
    std::filesystem::create_symlink("/dev/stdout", dir / "to-stdout");
    std::string up;  // from the test folder to the root, however deep it lies
    for (const auto& part : dir.path().relative_path()) up += part.empty() ? "" : "../";
    const std::string combine = std::string(KALVO_COMBINE_PATH) + " ws.json --output ";
    const std::vector<std::string> scripts = {
        combine + "/proc/$$/fd/1; exit $?",
        combine + "/proc/thread-self/fd/1",
        combine + up + "dev/stdout",
        combine + "to-stdout",
        combine + "/proc/self/task/../fd/1",
    };
    for (const std::string& script : scripts) {
        kalvo::test::put_file(dir / "log.txt", "keep\n");
        ChildSetup setup;
        setup.stdout_path = path("log.txt");
        setup.stdout_append = true;
        setup.stderr_path = path("stderr");
        const std::string in_folder = "cd '" + dir.path().string() + "' && " + script;
        int status = Child::spawn(setup, {"/bin/sh", "-c", in_folder}).wait();
        EXPECT_EQ(status, 0) << script << kalvo::test::file_bytes(dir / "stderr");
        EXPECT_EQ(kalvo::test::file_bytes(dir / "log.txt"), "keep\nx\ny") << script;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / "to-stdout")) << script;
    }
}

}  // namespace

#endif  // _WIN32
