// Saves that are killed or run into a full disk, for every save path that
// goes through the core library (settings, session, result files): the
// target is afterwards wholly the old file or wholly the new one, and no
// temporary file is left in the folder.
#ifndef _WIN32  // fork, resource limits and descriptor paths: POSIX only
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>

#include <random>
#include <string>
#include <vector>

#include "app/persistence/session.hpp"
#include "app/persistence/settings.hpp"
#include "child_process.hpp"
#include "core/combinator/engine.hpp"
#include "core/export/result_text.hpp"
#include "platform/atomic_file.hpp"
#include "platform/temp_file_names.hpp"
#include "test_settings_temp_dir.hpp"

namespace {

using kalvo::test::Child;
using kalvo::test::ChildSetup;
using kalvo::test::file_bytes;
using kalvo::test::folder_entries;

// A workspace whose file is several megabytes, so a kill lands mid-write.
kalvo::Workspace big_workspace(char fill) {
    kalvo::Workspace ws;
    // The fill letter needs no JSON escape, so 'a' and 'b' give files of equal length, a little
    // over 4,194,304 bytes, that differ in content alone. A test has to compare bytes, not sizes,
    // to tell old from new.
    ws.groups = {{"g", std::string(4u << 20, fill)}};
    ws.patterns = {{0}};
    return ws;
}

// The separator is free text, so it can carry the same 4 MiB of bulk through the settings writer.
kalvo::AppSettings settings_with_separator(char fill) {
    kalvo::AppSettings s;
    s.default_separator = std::string(4u << 20, fill);
    return s;
}

// One row per save function under test. `save` returns true on success, and `file` is both the
// target's name and the whole folder listing expected afterwards.
struct SavePath {
    const char* name;
    const char* file;
    std::function<bool(const std::filesystem::path&, char)> save;  // folder, fill byte
};

const SavePath kSavePaths[] = {
    {"session", "session.json",
     [](const std::filesystem::path& folder, char fill) { return kalvo::save_session_to(folder, big_workspace(fill)); }},
    {"settings", "settings.json",
     [](const std::filesystem::path& folder, char fill) {
         return kalvo::save_settings_to(folder, settings_with_separator(fill));
     }},
};

TEST(SaveCrash, KilledSavesLeaveTheOldOrTheNewFileAndNothingElse) {
    // The fixed seed repeats the same sequence of delays on each run; where in the save a kill
    // lands still depends on the machine.
    std::mt19937 random(20240611);
    for (const SavePath& path : kSavePaths) {
        kalvo::test::TempDir dir;
        // The new bytes come from a complete save in a folder of its own, so `dir` enters the
        // first trial holding the old file alone.
        kalvo::test::TempDir reference;
        ASSERT_TRUE(path.save(reference.path(), 'b'));
        const std::string new_bytes = file_bytes(reference / path.file);
        ASSERT_TRUE(path.save(dir.path(), 'a'));
        const std::string old_bytes = file_bytes(dir / path.file);
        int old_seen = 0, new_seen = 0;
        for (int trial = 0; trial < 12; ++trial) {
            // The forked child shares the folder but not its memory, so the file itself is the
            // evidence of how far the save got.
            Child child = Child::fork_function({}, [&]() { return path.save(dir.path(), 'b') ? 0 : 1; });
            // Delays run from 0 to 249,999 microseconds. A child that finishes before its kill is
            // a valid outcome too and counts as a new file.
            int status = child.kill_after(std::chrono::microseconds(random() % 250000));
            const std::string now = file_bytes(dir / path.file);
            const bool is_old = now == old_bytes;
            ASSERT_TRUE(is_old || now == new_bytes)
                << path.name << " trial " << trial << ": " << now.size() << " bytes, status " << status;
            // This check has to come before the next save, because a save sweeps the temporary
            // files of ended saves and would hide a leftover.
            ASSERT_EQ(folder_entries(dir.path()), std::vector<std::string>{path.file}) << path.name;
            (is_old ? old_seen : new_seen)++;
            if (!is_old) ASSERT_TRUE(path.save(dir.path(), 'a'));  // start the next trial from the old file
        }
        // The split is printed, not asserted, since it varies with machine speed. A 12 to 0 split
        // shows that the delays did not straddle the replacement.
        std::printf("%s: %d kills left the old file, %d came after the new one was in place\n", path.name, old_seen,
                    new_seen);
    }
}

TEST(SaveCrash, AFullDiskLeavesTheOldFileAndNothingElse) {
    for (const SavePath& path : kSavePaths) {
        kalvo::test::TempDir dir;
        ASSERT_TRUE(path.save(dir.path(), 'a'));
        const std::string old_bytes = file_bytes(dir / path.file);
        ChildSetup setup;
        // The limit applies to the child; the 'a' file above was saved without it. The new file of
        // about 4 MiB crosses it roughly a quarter of the way through.
        setup.file_size_limit = 1u << 20;  // the disk fills after 1 MiB
        int status = Child::fork_function(setup, [&]() { return path.save(dir.path(), 'b') ? 0 : 1; }).wait();
        // 1 is what the lambda returns when the save reports false, so the save has to notice the
        // failed write and come back normally.
        EXPECT_EQ(status, 1) << path.name;
        EXPECT_EQ(file_bytes(dir / path.file), old_bytes) << path.name;
        EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{path.file}) << path.name;
    }
}

TEST(SaveCrash, ARealFullFileSystemLeavesTheOldFileAndNothingElse) {
    // A 1 MiB tmpfs in a private mount namespace of a child process (root
    // only; the mount vanishes with the child). Exit codes: 0 all kept,
    // 77 no way to mount here, others name the broken check.
    for (const SavePath& path : kSavePaths) {
        kalvo::test::TempDir dir;
        // The mount exists in the child's namespace alone, so the checks must run there. A failed
        // gtest assertion would stay in the child's memory; the exit code carries the result out.
        int status = Child::fork_function({}, [&]() {
            // The order matters: a separate mount namespace first, then its mounts made private,
            // then the tmpfs. Without the middle step the new mount could propagate back to the
            // host's namespace.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=1m") != 0)
                return 77;
            // The old file is written after the mount, which hides whatever the folder held
            // before.
            kalvo::test::put_file(dir / path.file, "old");
            if (path.save(dir.path(), 'b')) return 3;  // 4 MiB cannot fit
            if (file_bytes(dir / path.file) != "old") return 4;
            if (folder_entries(dir.path()) != std::vector<std::string>{path.file}) return 5;
            return 0;
        }).wait();
        // GTEST_SKIP returns from the test, so later rows are not tried either.
        if (status == 77) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
        EXPECT_EQ(status, 0) << path.name;
    }
}

TEST(SaveCrash, TemporaryFilesOfEndedSavesAreSweptAndLiveOnesKept) {
    kalvo::test::TempDir dir;
    const std::string abandoned = ".other.txt.kalvo-tmp-0123456789abcdef";
    const std::string live = ".more.txt.kalvo-tmp-fedcba9876543210";
    const std::string foreign = ".other.txt.tmp-0123456789abcdef";  // not ours: never touched
    for (const auto& name : {abandoned, live, foreign}) kalvo::test::put_file(dir / name, "x");
    // A flock lock belongs to the open file, so the descriptor stays open until the folder has
    // been checked. Closing it earlier would make this file look abandoned.
    int held = ::open((dir / live).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a save in progress holds it
    // The result is an error value, so false means success. The target is a.txt while the
    // leftovers carry other names: the sweep covers the folder, not just the file being saved.
    ASSERT_FALSE(kalvo::write_file_atomically(dir / "a.txt", "new"));
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{live, foreign, "a.txt"}));
    ::close(held);
}

TEST(SaveCrash, TemporaryNamesHaveOneRecognisableForm) {
    const auto made = kalvo::temp_path_for("/x/result.txt").filename().string();
    EXPECT_TRUE(kalvo::is_temp_file_name(made)) << made;
    // Refused in turn for: no marker at all, no digits after the marker, a 'g' among the sixteen
    // digits, fifteen digits, and no leading dot.
    for (const char* name : {"result.txt", ".result.txt.kalvo-tmp-", ".r.kalvo-tmp-0123456789abcdeg",
                             ".r.kalvo-tmp-0123456789abcde", "r.kalvo-tmp-0123456789abcdef"})
        EXPECT_FALSE(kalvo::is_temp_file_name(name)) << name;
}

// The command-line tool writing a result file of tens of megabytes.
class CliSaveCrash : public ::testing::Test {
protected:
    void SetUp() override {
        // 2,000 x 2,000 keywords of ~6 bytes: 4 M entries, about 45 MB.
        std::string text;
        for (int i = 0; i < 2000; ++i) text += "kw" + std::to_string(i) + "\n";
        // Both flags are false, which keeps deduplication and sorting out of the run.
        kalvo::SessionState ws{{{"a", text}, {"b", text}}, {{0, 1}}, " ", "", "", false, false};
        ASSERT_TRUE(kalvo::write_workspace_file(dir / "ws.json", ws));
        kalvo::test::put_file(dir / "out.txt", "old result");
    }
    // Hands back the started tool, so a test picks between wait() and kill_after().
    Child start(const ChildSetup& setup) {
        return Child::spawn(setup, {KALVO_COMBINE_PATH, (dir / "ws.json").string(), "--output",
                                    (dir / "out.txt").string()});
    }
    kalvo::test::TempDir dir;
};

TEST_F(CliSaveCrash, KilledRunsLeaveTheOldOrTheWholeNewResultAndNothingElse) {
    std::mt19937 random(7);
    ChildSetup quiet;
    quiet.stderr_path = "/dev/null";
    ASSERT_EQ(start(quiet).wait(), 0);
    // One undisturbed run supplies the size by which a complete new result is recognised below.
    const std::uintmax_t new_size = std::filesystem::file_size(dir / "out.txt");
    kalvo::test::put_file(dir / "out.txt", "old result");
    int old_seen = 0, new_seen = 0;
    for (int trial = 0; trial < 10; ++trial) {
        int status = start(quiet).kill_after(std::chrono::microseconds(random() % 800000));
        const bool is_old = file_bytes(dir / "out.txt") == "old result";
        ASSERT_TRUE(is_old || std::filesystem::file_size(dir / "out.txt") == new_size)
            << trial << ": status " << status << ", " << std::filesystem::file_size(dir / "out.txt") << " bytes";
        ASSERT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"out.txt", "ws.json"})) << trial;
        (is_old ? old_seen : new_seen)++;
        if (!is_old) kalvo::test::put_file(dir / "out.txt", "old result");
    }
    std::printf("kalvo-combine: %d kills left the old file, %d came after the new one was in place\n", old_seen,
                new_seen);
}

TEST_F(CliSaveCrash, AFullDiskFailsWithOneLineAndKeepsTheOldResult) {
    ChildSetup setup;
    // The error file lies inside `dir`, which is why "err" appears in the folder listing below.
    setup.stderr_path = (dir / "err").string();
    // 4 MiB is under a tenth of the result, yet leaves ample room for the error line.
    setup.file_size_limit = 4u << 20;
    EXPECT_EQ(start(setup).wait(), 1);
    const std::string err = file_bytes(dir / "err");
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_EQ(file_bytes(dir / "out.txt"), "old result");
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"err", "out.txt", "ws.json"}));
}

}  // namespace

#endif  // _WIN32
