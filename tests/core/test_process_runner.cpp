// Starting helper programs: argument vectors reach the program untouched,
// large inputs and outputs pass whole, exit status and standard error come
// back, a missing program is told apart, a hung one is stopped, and a
// program that leaves a child holding its pipes does not hold us.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/process_runner.hpp"

namespace kalvo {
namespace {

using namespace std::chrono_literals;

ProcessResult run(std::vector<std::string> argv, std::string_view input = {}, bool feed = false,
                  std::chrono::milliseconds timeout = 10s) {
    PosixProcessRunner runner;
    ProcessRequest request;
    request.argv = std::move(argv);
    request.feed_input = feed;
    request.input = input;
    request.timeout = timeout;
    return runner.run(request);
}

TEST(PosixProcessRunner, ArgumentsAreNotParsedByAShell) {
    const ProcessResult r = run({"printf", "%s|", "a b", "$(echo x)", "'q'; true"});
    ASSERT_EQ(r.start, ProcessResult::Start::Started);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, "a b|$(echo x)|'q'; true|");
}

TEST(PosixProcessRunner, TwentyMegabytesInAndOutWhole) {
    std::string big;
    for (int i = 0; big.size() < 20'000'000; ++i) big += "line " + std::to_string(i) + "\n";
    const ProcessResult r = run({"cat"}, big, true);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output.size(), big.size());
    EXPECT_TRUE(r.output == big);
}

TEST(PosixProcessRunner, ExitStatusAndStandardError) {
    const ProcessResult r = run({"sh", "-c", "echo out; echo 'cannot open display' >&2; exit 3"});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_status, 3);
    EXPECT_EQ(r.output, "out\n");
    EXPECT_EQ(r.errors, "cannot open display\n");
}

TEST(PosixProcessRunner, MissingProgramIsNotFound) {
    const ProcessResult r = run({"kalvo-no-such-program-anywhere"});
    EXPECT_EQ(r.start, ProcessResult::Start::NotFound);
    EXPECT_FALSE(r.start_error.empty());
}

TEST(PosixProcessRunner, HungProgramIsStoppedAtTheTimeout) {
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult r = run({"sleep", "30"}, {}, false, 200ms);
    EXPECT_TRUE(r.timed_out);
    EXPECT_FALSE(r.exited);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(PosixProcessRunner, ChildLeftBehindDoesNotHoldTheCaller) {
    // Like xclip serving the clipboard: the program exits, its child keeps
    // standard output and error open.
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult r = run({"sh", "-c", "sleep 5 & echo served"});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, "served\n");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(PosixProcessRunner, ProgramQuittingBeforeReadingItsInputIsNoCrash) {
    const std::string big(8'000'000, 'x');
    const ProcessResult r = run({"true"}, big, true);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_status, 0);
}

TEST(PosixProcessRunner, ProgramInheritsOnlyTheStandardStreams) {
    // Like a display connection a library opened without close-on-exec.
    const int inherited = ::open("/dev/null", O_RDONLY);
    ASSERT_GT(inherited, 2);
    const std::string fd = std::to_string(inherited);
    const ProcessResult r = run({"sh", "-c", "if [ -e /proc/self/fd/" + fd + " ]; then echo open; else echo closed; fi"});
    ::close(inherited);
    EXPECT_EQ(r.output, "closed\n");
}

TEST(PosixProcessRunner, WaitingHookRunsWhileTheProgramRuns) {
    PosixProcessRunner runner;
    ProcessRequest request;
    request.argv = {"sleep", "0.3"};
    int calls = 0;
    request.while_waiting = [&] { ++calls; };
    runner.run(request);
    EXPECT_GE(calls, 3);
}

// A dialog program that never answers is ended when the caller stops
// waiting (the window is quitting), TERM first; its answer is "stopped".
TEST(PosixProcessRunner, AProgramIsEndedWhenTheCallerStopsWaiting) {
    char folder[] = "/tmp/kalvo-stop-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string marker = std::string(folder) + "/started";
    PosixProcessRunner runner;
    ProcessRequest request;
    // Ignores TERM, so only the second, unconditional step ends it.
    request.argv = {"sh", "-c", "trap '' TERM; echo $$ >" + marker + "; while :; do sleep 1; done"};
    int polls = 0;
    request.while_waiting = [&polls] { ++polls; };
    request.stop_waiting = [&marker] { return ::access(marker.c_str(), F_OK) == 0; };
    const ProcessResult r = runner.run(request);
    EXPECT_EQ(r.start, ProcessResult::Start::Started);
    EXPECT_TRUE(r.stopped);
    EXPECT_FALSE(r.exited);
    EXPECT_FALSE(r.timed_out);
    EXPECT_GT(polls, 0);
    std::FILE* f = std::fopen(marker.c_str(), "r");
    ASSERT_NE(f, nullptr);
    int pid = 0;
    EXPECT_EQ(std::fscanf(f, "%d", &pid), 1);
    std::fclose(f);
    EXPECT_NE(::kill(pid, 0), 0) << "the program still runs";  // reaped, so gone
    ::unlink(marker.c_str());
    ::rmdir(folder);
}

}  // namespace
}  // namespace kalvo
#endif

#ifndef _WIN32
namespace kalvo {
namespace {

using namespace std::chrono_literals;

TEST(PosixProcessRunner, InputGivenInBlocksArrivesWholeAndInOrder) {
    std::vector<std::string> blocks;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        blocks.push_back(std::string(500'000, static_cast<char>('a' + i % 26)) + std::to_string(i));
        expected += blocks.back();
    }
    std::size_t next = 0;
    PosixProcessRunner runner;
    ProcessRequest request;
    request.argv = {"cat"};
    request.input_blocks = [&]() -> std::string_view {
        if (next == blocks.size()) return {};
        return blocks[next++];
    };
    request.timeout = 10s;
    const ProcessResult r = runner.run(request);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(next, blocks.size());
    EXPECT_TRUE(r.output == expected);
}

TEST(PosixProcessRunner, TimeoutCountsFromTheLastProgressNotFromTheStart) {
    // A slow reader that keeps taking its input for longer than the
    // timeout is not stopped; the same program once it stops reading is.
    PosixProcessRunner runner;
    ProcessRequest request;
    request.argv = {"sh", "-c", "for i in 1 2 3 4 5 6; do head -c 65536 >/dev/null; sleep 0.5; done; echo done"};
    const std::string input(6 * 65536, 'k');
    request.feed_input = true;
    request.input = input;
    request.timeout = 2000ms;
    const ProcessResult slow = runner.run(request);
    EXPECT_FALSE(slow.timed_out);
    EXPECT_EQ(slow.output, "done\n");

    request.argv = {"sh", "-c", "head -c 10 >/dev/null; sleep 30"};
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult stuck = runner.run(request);
    EXPECT_TRUE(stuck.timed_out);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

}  // namespace
}  // namespace kalvo
#endif
