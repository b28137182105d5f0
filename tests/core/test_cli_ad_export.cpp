// kalvo-combine --profile ...: the same files as the export the window
// uses (the golden files), split names, per-rule counts on standard error,
// --check's summary and exit status, and usage errors.
#ifndef _WIN32  // the child process helper is POSIX only
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ad_export_fixture.hpp"
#include "child_process.hpp"
#include "test_settings_temp_dir.hpp"

namespace {

using kalvo::test::Child;
using kalvo::test::ChildSetup;

// Runs kalvo-combine with advertising profiles on one shared session and compares the files it
// writes, byte for byte, with stored golden files. The fixture saves the session and a list of
// negative keywords in a fresh folder before each test. Its run() puts the program and the
// workspace before the test's own arguments, waits for the child to end, and returns the exit
// status with both captured streams. Tests then read the exported files from the same folder, or
// search the streams for the counts and messages.
const std::filesystem::path kGolden = std::filesystem::path(KALVO_SOURCE_DIR) / "tests/core/golden/ad_export";

struct Outcome {
    int status;
    std::string out, err;
};

class CliAdExport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(kalvo::write_workspace_file(dir / "ws.json", kalvo::test::ad_export_session()));
        kalvo::test::put_file(dir / "negatives.txt", "무료\n중고\n");
    }
    Outcome run(std::vector<std::string> args) {
        // Both entries go in front, so a test lists only the options that follow the workspace.
        // The vector is taken by value, which leaves the caller's list as it was.
        args.insert(args.begin(), {KALVO_COMBINE_PATH, path("ws.json")});
        ChildSetup setup;
        setup.stdout_path = (dir / "stdout").string();
        setup.stderr_path = (dir / "stderr").string();
        // The wait comes before the captured files are read, so the outcome holds the child's
        // complete output. A later run names the same two files, hence the copies in the result.
        int status = Child::spawn(setup, args).wait();
        return {status, kalvo::test::file_bytes(dir / "stdout"), kalvo::test::file_bytes(dir / "stderr")};
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::string file(const std::string& name) const { return kalvo::test::file_bytes(dir / kalvo::path_from_utf8(name)); }
    std::string golden(const std::string& name) const { return kalvo::test::file_bytes(kGolden / kalvo::path_from_utf8(name)); }
    kalvo::test::TempDir dir;
};

TEST_F(CliAdExport, WritesTheGoldenFilesOfEachLayout) {
    Outcome google = run({"--profile", "google-ads", "--campaign", "봄, \"세일\"", "--match", "phrase,exact",
                          "--negatives", path("negatives.txt"), "--bid", "500", "--final-url",
                          "https://example.com/a?b=1,2", "--output", path("g.csv")});
    ASSERT_EQ(google.status, 0) << google.err;
    // The files are compared inside EXPECT_TRUE, so a mismatch reports only that they differ and
    // does not print the contents.
    EXPECT_TRUE(file("g.csv") == golden("google_ads/keywords.csv"));

    // Options given before --profile still count.
    kalvo::test::put_file(dir / "negatives.txt", "무료");
    Outcome ms = run({"--match", "broad,exact", "--negatives", path("negatives.txt"), "--negative-match", "phrase",
              "--negative-level", "ad-group", "--profile", "microsoft", "--output", path("m.csv")});
    ASSERT_EQ(ms.status, 0) << ms.err;
    EXPECT_TRUE(file("m.csv") == golden("microsoft/keywords.csv"));

    Outcome kakao = run({"--profile", "kakao", "--ad-groups", "group:1", "--layout", "per-ad-group", "--output",
                         path("keywords.csv")});
    ASSERT_EQ(kakao.status, 0) << kakao.err;
    // With one file per ad group, the group's name is put between the stem and the extension of
    // the output path: keywords.csv becomes keywords-서울.csv.
    for (const char* name : {"keywords-서울.csv", "keywords-부산.csv", "keywords-그룹 3 2.csv"})
        EXPECT_TRUE(file(name) == golden(std::string("kakao_per_ad_group/") + name)) << name;

    Outcome cp949 = run({"--profile", "kakao", "--template", (kGolden / "templates/kakao_cp949.csv").string(),
                         "--template-columns", "2,1", "--output", path("t.csv")});
    ASSERT_EQ(cp949.status, 0) << cp949.err;
    EXPECT_TRUE(file("t.csv") == golden("kakao_template_cp949/keywords.csv"));
}

TEST_F(CliAdExport, StandardErrorCountsWhatEachRuleDropped) {
    Outcome naver = run({"--profile", "naver", "--output", path("n.csv")});
    ASSERT_EQ(naver.status, 0) << naver.err;
    EXPECT_TRUE(file("n.csv") == golden("naver/keywords.csv"));
    EXPECT_NE(naver.err.find("dropped 3 keywords holding a character the platform refuses (e.g. 서울 맛집, 추천"),
              std::string::npos)
        << naver.err;
    EXPECT_NE(naver.err.find("dropped 3 keywords holding an emoji"), std::string::npos) << naver.err;
    EXPECT_NE(naver.err.find("warned 3 keywords holding a mark"), std::string::npos) << naver.err;

    // With --keep-invalid the same 3 keywords are found and counted, but they are reported as kept
    // and their rows stay in the file.
    Outcome kept = run({"--profile", "naver", "--keep-invalid", "--output", path("k.csv")});
    ASSERT_EQ(kept.status, 0);
    EXPECT_NE(kept.err.find("kept 3 keywords holding an emoji"), std::string::npos) << kept.err;
    EXPECT_NE(file("k.csv").find("라면🍜"), std::string::npos);
}

TEST_F(CliAdExport, CheckPrintsTheSummaryAndFailsOnlyWhenSomethingWouldBeRefused) {
    Outcome google = run({"--profile", "google-ads", "--check"});
    // With --check the exit status carries the verdict: 1 when at least one keyword would be
    // refused, here 9 of 1,016, and 0 for the Microsoft profile below, where the same session
    // passes. The summary goes to standard output, not standard error.
    EXPECT_EQ(google.status, 1);
    EXPECT_NE(google.out.find("google-ads: 1,016 keywords checked, 9 would be refused"), std::string::npos)
        << google.out;
    EXPECT_NE(google.out.find("80자 초과 3개"), std::string::npos) << google.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "g.csv"));

    Outcome microsoft = run({"--profile", "microsoft", "--check"});
    EXPECT_EQ(microsoft.status, 0) << microsoft.out;
}

TEST_F(CliAdExport, SplitFilesAreNumberedBesideTheOutput) {
    Outcome naver = run({"--profile", "naver", "--ad-groups", "single:전체", "--output", path("all.csv")});
    ASSERT_EQ(naver.status, 0) << naver.err;
    EXPECT_NE(file("all.csv").find("\r\n전체,서울 치과\r\n"), std::string::npos);
    // One ad group holds at most 1,000 keywords, so the rest continue under the same name with a 2
    // added. Both groups are rows of the one file all.csv.
    EXPECT_NE(file("all.csv").find("\r\n전체 2,"), std::string::npos) << "1,000 keywords per ad group";
}

TEST_F(CliAdExport, BadValuesAreUsageErrors) {
    // Each entry needs at least two words, since the failure message reads the first two. The pair
    // exact,fuzzy shows that one good value does not save a list with a bad one. Status 2 keeps
    // these errors apart from the 1 that --check returns.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--profile", "yahoo"},
                                                                 {"--ad-groups", "group:0"},
                                                                 {"--match", "exact,fuzzy"},
                                                                 {"--profile", "naver"},  // no --output
                                                                 {"--negative-level", "account"}}) {
        Outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args[0] << " " << args[1];
        EXPECT_NE(o.err.find("kalvo-combine: "), std::string::npos);
    }
}

}  // namespace
#endif  // _WIN32
