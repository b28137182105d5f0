// Ad-platform export: the layouts' bytes against golden files, validation
// counts per platform, template fill byte for byte, ad-group assignment and
// splitting, and export_profiles.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "../ad_export_fixture.hpp"
#include "app/persistence/export_profiles.hpp"
#include "core/combinator/engine.hpp"
#include "core/export/ad_export.hpp"
#include "core/export/ad_groups.hpp"
#include "platform/text_encoding.hpp"
#include "test_settings_temp_dir.hpp"

namespace kalvo {
namespace {

// Holds both the expected outputs, one folder per golden case, and the templates that two of the
// cases read. The same path is where expect_golden writes in update mode, so an update changes the
// files later runs compare with.
const std::filesystem::path kGolden = std::filesystem::path(KALVO_SOURCE_DIR) / "tests/core/golden/ad_export";

// Builds a result list by hand, bypassing run_combination, for tests whose entries the workspace
// would not produce. Such lists are paired with AdGroupMode::Single below, because assignment by
// pattern has to find each entry among the workspace's own combinations.
ResultList list_of(std::initializer_list<std::string_view> entries) {
    ResultList list;
    for (auto e : entries) list.push_back(e);
    return list;
}

// Runs the fixture workspace as the window and the CLI do.
struct FixtureRun {
    // The member order matters: workspace is initialised from session, and the constructor body
    // then fills results from workspace. The run yields 2 × 5 + 5 + 1,001 = 1,016 entries, in
    // pattern order because sorting is off.
    SessionState session = test::ad_export_session();
    Workspace workspace = test::workspace_of(session);
    ResultList results;
    FixtureRun() { run_combination(workspace.groups, workspace.patterns, workspace.options, results); }
};

// Uses EXPECT, since a fatal ASSERT cannot be used in a function that returns a value. A refused
// export therefore records its reason as a test failure and comes back as a null plan.
std::unique_ptr<AdExportPlan> prepare(const ResultList& results, const Workspace& workspace,
                                      const ExportProfile& profile) {
    PrepareOutcome out = prepare_ad_export(results, workspace, profile);
    EXPECT_TRUE(out.plan) << out.failure;
    // The move has to be written out: plan is a member of a local, which return does not move by
    // itself, and a unique_ptr cannot be copied.
    return std::move(out.plan);
}

// The smallest workspace a plan can be prepared against. Its one keyword, x, does not appear in
// the hand-made lists used with it.
Workspace single_group_workspace() {
    Workspace w;
    w.groups = {{"g", "x"}};
    w.patterns = {{0}};
    return w;
}

// The files a case wrote, by name.
std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
    // The sorted map makes comparisons independent of the order in which the directory is listed.
    // Subfolders are not descended into.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files[path_to_utf8(e.path().filename())] = test::file_bytes(e.path());
    return files;
}

// Compares a case's files with its golden folder; KALVO_UPDATE_GOLDEN=1
// rewrites the folder instead.
void expect_golden(const std::string& name, const std::filesystem::path& dir) {
    const auto golden_dir = kGolden / name;
    const auto written = files_in(dir);
    // Tests for the variable's presence, not its value, so KALVO_UPDATE_GOLDEN=0 updates as well.
    // In this mode nothing is compared.
    if (std::getenv("KALVO_UPDATE_GOLDEN") != nullptr) {
        // Emptying the folder first drops golden files the case no longer writes; left behind,
        // they would fail the name comparison on the next normal run.
        std::filesystem::remove_all(golden_dir);
        std::filesystem::create_directories(golden_dir);
        for (const auto& [file, bytes] : written) test::put_file(golden_dir / path_from_utf8(file), bytes);
        return;
    }
    ASSERT_TRUE(std::filesystem::is_directory(golden_dir)) << golden_dir;
    const auto golden = files_in(golden_dir);
    std::vector<std::string> written_names, golden_names;
    for (const auto& f : written) written_names.push_back(f.first);
    for (const auto& f : golden) golden_names.push_back(f.first);
    // Must be fatal: with equal name lists, written.at() below finds every golden file and cannot
    // throw. It also catches an extra or missing part file, not just changed bytes.
    ASSERT_EQ(written_names, golden_names) << name;
    // Compares inside EXPECT_TRUE so that a mismatch reports the case and file name without
    // printing the contents, which run to a thousand rows or more.
    for (const auto& [file, bytes] : golden) EXPECT_TRUE(written.at(file) == bytes) << name << "/" << file;
}

struct GoldenCase {
    const char* name;
    // Receives a profile to overwrite. Each setup starts by assigning a platform's defaults, which
    // replaces the whole profile, so its own settings have to come after that assignment.
    void (*setup)(ExportProfile&);
};

const GoldenCase kGoldenCases[] = {
    {"google_ads", [](ExportProfile& p) {
         p = default_profile(AdPlatform::GoogleAds);
         // The comma and quotes here, and the comma in the URL below, make the writer quote fields
         // other than the keyword.
         p.campaign = "봄, \"세일\"";
         p.match_types = {false, true, true};
         p.negatives = "무료\n중고\n";
         p.bid = "500";
         p.final_url = "https://example.com/a?b=1,2";
     }},
    {"microsoft", [](ExportProfile& p) {
         p = default_profile(AdPlatform::Microsoft);
         p.match_types = {true, false, true};
         p.negatives = "무료";
         p.negative_match = MatchType::Phrase;
         p.negative_level = NegativeLevel::AdGroup;
     }},
    {"naver", [](ExportProfile& p) { p = default_profile(AdPlatform::Naver); }},
    {"kakao_per_ad_group", [](ExportProfile& p) {
         p = default_profile(AdPlatform::Kakao);
         p.list_layout = ListLayout::FilePerAdGroup;
         // Group 0 supplies the ad group names 서울 and 부산. The two patterns that do not use group 0
         // keep their own, 서비스 and 그룹 3.
         p.ad_group_mode = AdGroupMode::GroupKeyword;
         p.ad_group_group = 0;
     }},
    {"naver_template_utf8_bom", [](ExportProfile& p) {
         p = default_profile(AdPlatform::Naver);
         p.list_layout = ListLayout::Template;
         // The numbers are zero-based columns for keyword, ad group and bid. Against the header
         // 키워드,광고그룹,입찰가,비고 they give the row 서울 치과,지역+서비스,70, with the last column left empty.
         p.template_choice = {path_to_utf8(kGolden / "templates/naver_utf8_bom.csv"), 0, 1, 2};
         p.bid = "70";
     }},
    {"kakao_template_cp949", [](ExportProfile& p) {
         p = default_profile(AdPlatform::Kakao);
         p.list_layout = ListLayout::Template;
         // This template's columns run the other way, 광고그룹;키워드;입찰가, so the keyword goes to column
         // 1 and the ad group to column 0. With no bid column chosen, the third field stays empty:
         // 지역+서비스;서울 치과;
         p.template_choice = {path_to_utf8(kGolden / "templates/kakao_cp949.csv"), 1, 0, std::nullopt};
     }},
};

TEST(AdExportGolden, EveryLayoutWritesItsGoldenFiles) {
    FixtureRun run;
    for (const auto& c : kGoldenCases) {
        SCOPED_TRACE(c.name);
        ExportProfile profile;
        c.setup(profile);
        auto plan = prepare(run.results, run.workspace, profile);
        ASSERT_TRUE(plan);
        // A fresh folder for each case, because expect_golden takes whatever is in it as the
        // case's output. The name keywords.csv below is also part of what the golden folders pin.
        test::TempDir dir;
        const AdWriteOutcome out = write_ad_export(*plan, dir / "keywords.csv");
        ASSERT_TRUE(out.ok) << out.failure;
        expect_golden(c.name, dir.path());
    }
}

// Reads the stored golden files rather than exporting again, so it still holds an update to these
// properties after the golden test has accepted new bytes.
TEST(AdExportGolden, TemplateRowsKeepTheTemplatesHeaderEncodingAndDelimiter) {
    // The golden files pin the whole content; here the properties that make
    // it right are spelled out.
    const std::string bom = test::file_bytes(kGolden / "naver_template_utf8_bom/keywords.csv");
    ASSERT_TRUE(bom.starts_with("\xEF\xBB\xBF키워드,광고그룹,입찰가,비고\r\n"));
    EXPECT_EQ(bom.find("예시"), std::string::npos) << "the template's example row is not copied";
    EXPECT_NE(bom.find("\r\n서울 치과,지역+서비스,70,\r\n"), std::string::npos);

    const std::string cp949 = test::file_bytes(kGolden / "kakao_template_cp949/keywords.csv");
    const std::string header = test::file_bytes(kGolden / "templates/kakao_cp949.csv");
    // Compares the header as raw CP949 bytes, so a decode and re-encode that altered it would
    // show. Searching for the newline byte is sound, since no CP949 double-byte character contains
    // 0x0A.
    ASSERT_TRUE(cp949.starts_with(header.substr(0, header.find('\n') + 1)));
    const auto decoded = cp949_to_utf8(cp949);
    ASSERT_TRUE(decoded);
    EXPECT_NE(decoded->find("\n지역+서비스;서울 치과;\n"), std::string::npos);
    EXPECT_EQ(decoded->find("🍜"), std::string::npos) << "CP949 cannot hold an emoji: refused, not mangled";
}

TEST(AdExportGolden, KakaoSplitsFilesAtItsRowAndByteCaps) {
    FixtureRun run;
    ExportProfile profile = default_profile(AdPlatform::Kakao);
    profile.keywords_per_ad_group = 0;
    // Each pass sets one cap and leaves the other at 0, so the split can be put down to a single
    // cap. With 400 rows, a file holds the header and 399 keywords, and 1,016 keywords need three
    // files. With 8,000 bytes, a row such as 그룹 3,k0001 takes 16 bytes with its line ending, so
    // the 1,001 numbered keywords alone take 16,016, more than two files hold.
    for (auto [rows, bytes, files] : {std::tuple{400u, 0ull, 3u}, std::tuple{0u, 8000ull, 3u}}) {
        profile.rows_per_file = rows;
        profile.bytes_per_file = bytes;
        auto plan = prepare(run.results, run.workspace, profile);
        test::TempDir dir;
        const AdWriteOutcome out = write_ad_export(*plan, dir / "k.csv");
        ASSERT_TRUE(out.ok) << out.failure;
        ASSERT_EQ(out.files.size(), files);
        EXPECT_EQ(path_to_utf8(out.files[1].filename()), "k-2.csv");
        std::size_t keyword_lines = 0;
        for (const auto& f : out.files) {
            const std::string bytes_of_file = test::file_bytes(f);
            EXPECT_TRUE(bytes_of_file.starts_with("\xEF\xBB\xBF광고그룹,키워드\r\n")) << "every part has the header";
            // Counting newlines counts rows only because no fixture keyword contains a line break.
            // The count includes the header, which is thus held to the row cap too and is
            // subtracted below.
            const auto lines = std::count(bytes_of_file.begin(), bytes_of_file.end(), '\n');
            if (rows != 0) EXPECT_LE(lines, rows);
            if (bytes != 0) EXPECT_LE(bytes_of_file.size(), bytes);
            keyword_lines += lines - 1;
        }
        // The parts together must hold as many keywords as the writer reports, so a row lost or
        // repeated at a file boundary fails here.
        EXPECT_EQ(keyword_lines, out.keyword_rows);
    }
}

TEST(AdGroups, PatternsAndGroupKeywordsNameTheAdGroups) {
    FixtureRun run;
    ExportProfile profile = default_profile(AdPlatform::Microsoft);
    auto by_pattern = assign_ad_groups(run.workspace, run.results, profile);
    ASSERT_TRUE(by_pattern);
    // Names come in pattern order, joining the group names with a plus sign. The unnamed third
    // group is called by its one-based position, 그룹 3.
    EXPECT_EQ(by_pattern->names, (std::vector<std::string>{"지역+서비스", "서비스", "그룹 3"}));
    // of_entry runs parallel to the result list and holds indexes into names, so the first entry
    // maps to 지역+서비스 and the last to 그룹 3.
    EXPECT_EQ(by_pattern->of_entry.front(), 0u);
    EXPECT_EQ(by_pattern->of_entry.back(), 2u);

    profile.ad_group_mode = AdGroupMode::GroupKeyword;
    profile.ad_group_group = 0;
    auto by_region = assign_ad_groups(run.workspace, run.results, profile);
    ASSERT_TRUE(by_region);
    // Patterns without the region group keep their pattern's ad group.
    EXPECT_EQ(by_region->names, (std::vector<std::string>{"서울", "부산", "서비스", "그룹 3"}));
    EXPECT_EQ(run.results[0], "서울 치과");
    EXPECT_EQ(by_region->of_entry[0], 0u);
    // The last group of a pattern varies fastest, so the five services with 서울 fill entries 0 to 4
    // and 부산 begins at 5.
    EXPECT_EQ(run.results[5], "부산 치과");
    EXPECT_EQ(by_region->of_entry[5], 1u);
}

TEST(AdGroups, EntriesLeftOutByTheRunDoNotShiftTheOthers) {
    // Duplicates across patterns and filtered entries are missing from the
    // list; each entry still gets the pattern that produced it first.
    Workspace w;
    w.groups = {{"a", "x\ny"}, {"b", "z"}, {"c", "x z\ny z"}};
    w.patterns = {{0, 1}, {2}};
    w.options.exclude_filter = "y";
    ResultList results;
    run_combination(w.groups, w.patterns, w.options, results);
    // The patterns would give x z, y z, x z, y z. The filter removes both y z and deduplication
    // the second x z, leaving one entry that has to be credited to the first pattern, a+b.
    ASSERT_EQ(results.to_strings(), (std::vector<std::string>{"x z"}));
    auto a = assign_ad_groups(w, results, default_profile(AdPlatform::Naver));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->names[a->of_entry[0]], "a+b");

    w.options.exclude_filter.clear();
    // With duplicates kept and sorting on, the list becomes x z, x z, y z, y z. Equal texts now
    // belong to different patterns, and the list is no longer in pattern order.
    w.options.dedup_enabled = false;
    w.options.sort_enabled = true;
    run_combination(w.groups, w.patterns, w.options, results);
    ExportProfile profile = default_profile(AdPlatform::Kakao);
    auto plan = prepare(results, w, profile);
    ASSERT_TRUE(plan);
    // An ad group is a range, begin to end, in plan->order, whose values in turn index the
    // entries. Reading entries directly with begin and end would give the sorted list instead of
    // the grouped one.
    std::vector<std::string> by_group;
    for (const auto& g : plan->ad_groups)
        for (std::size_t i = g.begin; i < g.end; ++i) by_group.push_back(g.name + ":" + std::string(plan->entries()[plan->order[i]]));
    EXPECT_EQ(by_group, (std::vector<std::string>{"a+b:x z", "a+b:y z", "c:x z", "c:y z"}));
}

TEST(AdGroups, AListFromAnotherWorkspaceIsRefused) {
    FixtureRun run;
    run.workspace.groups[0].text = "대전";  // edited after the run
    // Calls prepare_ad_export directly because the prepare helper would count the expected refusal
    // as a failure. Entries such as 서울 치과 can no longer come from the edited group, and the
    // message has to tell the user to run again.
    PrepareOutcome out = prepare_ad_export(run.results, run.workspace, default_profile(AdPlatform::Naver));
    EXPECT_FALSE(out.plan);
    EXPECT_NE(out.failure.find("다시 실행"), std::string::npos);
}

TEST(AdGroups, OversizedAdGroupsSplitIntoNumberedParts) {
    FixtureRun run;
    ExportProfile profile = default_profile(AdPlatform::Naver);
    // Without this the emoji keywords, which Naver's rules reject, would be dropped, and the first
    // two sizes would fall short of 10 and 5.
    profile.keep_invalid = true;
    auto plan = prepare(run.results, run.workspace, profile);
    const auto parts = ad_group_parts(*plan);
    std::vector<std::pair<std::string, std::size_t>> sizes;
    for (const auto& p : parts) sizes.emplace_back(p.name, p.entries.size());
    EXPECT_EQ(sizes, (std::vector<std::pair<std::string, std::size_t>>{
                         {"지역+서비스", 10}, {"서비스", 5}, {"그룹 3", 1000}, {"그룹 3 2", 1}}));

    // Google counts a row per match type and the ad group's negatives.
    profile = default_profile(AdPlatform::GoogleAds);
    profile.keywords_per_ad_group = 100;
    profile.match_types = {true, true, true};
    profile.negatives = "n1\nn2\nn3\nn4";
    profile.negative_level = NegativeLevel::AdGroup;
    plan = prepare(run.results, run.workspace, profile);
    // Part 2 is the first piece of 그룹 3, because the two smaller ad groups fit in one part each.
    // Its 32 keywords take 96 rows at three match types, and the four negatives bring it to
    // exactly 100.
    EXPECT_EQ(ad_group_parts(*plan)[2].entries.size(), 32u);  // (100 - 4) / 3
}

// One validation case: entries of one ad group and the expected counts.
struct ValidationCase {
    AdPlatform platform;
    std::vector<std::string> entries;
    // Rules left out of the map are expected to count 0, so a case also fails when an unlisted
    // rule fires.
    std::map<AdRule, std::uint64_t> counts;
    // Can be lower than the sum of the counts: questionable characters and broad word order are
    // counted but do not reject the entry. In the Naver case 1 forbidden, 2 duplicate and 1 emoji
    // make 4, while the questionable one stays accepted.
    std::uint64_t rejected;
    bool broad = false;
};

TEST(AdValidation, CountsPerRuleForEachPlatform) {
    const std::string long81 = test::eighty_one_characters();
    // 81 + 20 = 101 characters. Microsoft's case rejects this length, while Kakao's accepts even
    // twice as many.
    const std::string long101 = long81 + std::string(20, 'a');
    const std::vector<ValidationCase> cases = {
        {AdPlatform::Naver, {"서울!맛집", "서울$맛집", "강남 치과", "강남치과", "ABC", "a B c", "라면🍜", "a\"b", "日本 かな ㄱ"},
         {{AdRule::ForbiddenCharacter, 1}, {AdRule::Duplicate, 2}, {AdRule::Emoji, 1}, {AdRule::QuestionableCharacter, 1}},
         4},
        {AdPlatform::GoogleAds, {"서울!맛집", long81, "a b c d e f g h i j k", "a-b", "x🍜", "a\nb", "서울 맛집", "서울 맛집", "Seoul"},
         {{AdRule::ForbiddenCharacter, 2}, {AdRule::TooLong, 1}, {AdRule::TooManyWords, 1}, {AdRule::Emoji, 1},
          {AdRule::ControlCharacter, 1}, {AdRule::Duplicate, 1}},
         7},
        {AdPlatform::GoogleAds, {"red car", "car red", "Car  Red", "red car blue"}, {{AdRule::BroadWordOrder, 2}}, 0, true},
        {AdPlatform::GoogleAds, {"red car", "car red"}, {}, 0, false},
        {AdPlatform::Microsoft, {"ABC", "abc", long101, "a!b", "a b", "a  b"},
         {{AdRule::Duplicate, 1}, {AdRule::TooLong, 1}, {AdRule::QuestionableCharacter, 1}}, 2},
        {AdPlatform::Kakao, {"a!b", "a!b", "라면🍜", long101 + long101}, {{AdRule::QuestionableCharacter, 3}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(platform_name(c.platform)) + " " + c.entries.front());
        ResultList list;
        for (const auto& e : c.entries) list.push_back(e);
        ExportProfile profile = default_profile(c.platform);
        // The first match type is broad. The word-order rule depends on it: red car and car red
        // are counted with broad on and ignored in the case with it off.
        if (c.broad) profile.match_types = {true, false, false};
        AdValidator validator(profile, {});
        std::vector<std::uint32_t> order(list.size());
        // The validator reads entries through a list of indexes, as a plan's ad groups do. Here
        // the indexes simply follow the list, making it one ad group.
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::vector<std::uint8_t> flags(list.size());
        validator.check_ad_group(list, order, flags);
        const ValidationReport& r = validator.report();
        for (std::size_t rule = 0; rule < kAdRuleCount; ++rule) {
            auto it = c.counts.find(static_cast<AdRule>(rule));
            EXPECT_EQ(r.rules[rule].count, it == c.counts.end() ? 0u : it->second) << "rule " << rule;
        }
        EXPECT_EQ(r.rejected, c.rejected);
        // The flags mark rejected entries with 1 and have to agree with the report's total, since
        // flags and report are two separate outputs of one check.
        EXPECT_EQ(static_cast<std::uint64_t>(std::count(flags.begin(), flags.end(), 1)), c.rejected);
    }
}

TEST(AdValidation, ProgressCountsEveryEntryCheckedOnceWhateverTheAdGroupSize) {
    // Sizes around the reporting step of 65,536 entries, and an empty group.
    const std::size_t sizes[] = {0, 1, 65'535, 65'536, 65'537, 3 * 65'536 + 5};
    ResultList list;
    for (std::size_t i = 0; i < 3 * 65'536 + 5; ++i) list.push_back("k" + std::to_string(i));
    std::vector<std::uint32_t> order(list.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<std::uint8_t> flags(list.size());
    const ExportProfile profile = default_profile(AdPlatform::GoogleAds);
    AdValidator validator(profile, {});
    std::atomic<std::uint64_t> done{0};
    std::uint64_t expected = 0;
    for (std::size_t size : sizes) {
        // Both spans are cut to the same size because flags are matched to order by position. The
        // same validator and counter serve all the calls, so the totals build up: 0, 1, 65,536,
        // 131,072, 196,609 and 393,222.
        validator.check_ad_group(list, std::span<const std::uint32_t>(order).first(size),
                                 std::span<std::uint8_t>(flags).first(size), &done);
        expected += size;
        EXPECT_EQ(done.load(), expected) << "after an ad group of " << size;
    }
    EXPECT_EQ(validator.report().checked, expected);
}

TEST(AdValidation, SummariesCountCharactersAndShowExamples) {
    ExportProfile profile = default_profile(AdPlatform::GoogleAds);
    // The limit in the text comes from the profile, 80 by default for this platform, and the count
    // gets thousands separators.
    EXPECT_EQ(rule_summary(AdRule::TooLong, profile, 3214), "80자 초과 3,214개");
    EXPECT_EQ(rule_summary(AdRule::Duplicate, default_profile(AdPlatform::Naver), 8402), "공백 제거 후 중복 8,402개");
    ResultList list;
    for (int i = 0; i < 5; ++i) list.push_back("서울!맛집" + std::to_string(i));
    AdValidator validator(profile, {});
    std::vector<std::uint32_t> order{0, 1, 2, 3, 4};
    std::vector<std::uint8_t> flags(5);
    validator.check_ad_group(list, order, flags);
    // All five entries break the rule, but the report keeps the first three as examples, in list
    // order.
    EXPECT_EQ(validator.report().of(AdRule::ForbiddenCharacter).examples,
              (std::vector<std::string>{"서울!맛집0", "서울!맛집1", "서울!맛집2"}));
    // 80 Hangul syllables are 80 characters (240 bytes): within the limit.
    std::string eighty;
    for (int i = 0; i < 80; ++i) eighty += "가";
    AdValidator length(profile, {});
    ResultList one;
    one.push_back(eighty);
    std::vector<std::uint32_t> first{0};
    std::vector<std::uint8_t> flag(1);
    length.check_ad_group(one, first, flag);
    EXPECT_EQ(length.report().rejected, 0u);
}

TEST(AdExport, KeepingInvalidEntriesWritesThemAndDroppingLeavesThemOut) {
    Workspace w = single_group_workspace();
    ResultList list = list_of({"a", "a!b", "c"});
    ExportProfile profile = default_profile(AdPlatform::GoogleAds);
    profile.ad_group_mode = AdGroupMode::Single;
    profile.single_ad_group = "g";
    // Only a!b breaks a rule here, so the two passes differ by exactly that row: two keywords when
    // dropped, three when kept.
    for (bool keep : {false, true}) {
        profile.keep_invalid = keep;
        auto plan = prepare(list, w, profile);
        test::TempDir dir;
        const AdWriteOutcome out = write_ad_export(*plan, dir / "o.csv");
        ASSERT_TRUE(out.ok);
        const std::string bytes = test::file_bytes(dir / "o.csv");
        EXPECT_EQ(bytes.find("a!b") != std::string::npos, keep);
        EXPECT_EQ(out.keyword_rows, keep ? 3u : 2u);
    }
}

TEST(AdExport, CsvFieldsAreQuotedAsRfc4180AndNeverWriteEmptyBrackets) {
    Workspace w = single_group_workspace();
    ResultList list = list_of({"a,b", "say \"hi\"", "line\nfeed", "cr\ronly", "plain"});
    ExportProfile profile = default_profile(AdPlatform::Microsoft);
    profile.ad_group_mode = AdGroupMode::Single;
    profile.single_ad_group = "g";
    // Keeps entries with line breaks from being dropped by validation before they reach the CSV
    // writer, whose quoting is under test.
    profile.keep_invalid = true;
    auto plan = prepare(list, w, profile);
    test::TempDir dir;
    ASSERT_TRUE(write_ad_export(*plan, dir / "o.csv").ok);
    const std::string bytes = test::file_bytes(dir / "o.csv");
    // The search text runs from the preceding comma to the line ending, so it matches the complete
    // field. A bare a,b or an extra pair of quotes would not be found.
    EXPECT_NE(bytes.find(",\"a,b\",Exact,\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(",\"say \"\"hi\"\"\",Exact,\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(",\"line\nfeed\",Exact,\r\n"), std::string::npos);
    // A lone carriage return needs quotes as much as a line feed does, since many readers take it
    // as the end of a row. The last search shows that a field with nothing special stays unquoted.
    EXPECT_NE(bytes.find(",\"cr\ronly\",Exact,\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(",plain,Exact,\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("[]"), std::string::npos);
}

TEST(AdExport, TemplatesAreReadInTheirOwnEncoding) {
    auto bom = parse_csv_template("\xEF\xBB\xBFKeyword\tGroup\r\nx\ty\r\n");
    ASSERT_TRUE(bom);
    EXPECT_EQ(bom->style.encoding, TextEncoding::Utf8Bom);
    EXPECT_EQ(bom->style.delimiter, '\t');
    EXPECT_EQ(bom->style.line_ending, "\r\n");
    EXPECT_EQ(bom->columns, (std::vector<std::string>{"Keyword", "Group"}));
    // The stored header keeps its line ending but not the byte order mark, which is recorded in
    // the encoding instead.
    EXPECT_EQ(bom->header, "Keyword\tGroup\r\n");

    auto cp949 = parse_csv_template(test::file_bytes(kGolden / "templates/kakao_cp949.csv"));
    ASSERT_TRUE(cp949);
    EXPECT_EQ(cp949->style.encoding, TextEncoding::Cp949);
    EXPECT_EQ(cp949->style.delimiter, ';');
    EXPECT_EQ(cp949->style.line_ending, "\n");
    // Column names come back as UTF-8 whatever the file's encoding, so they compare equal to the
    // literals here.
    EXPECT_EQ(cp949->columns, (std::vector<std::string>{"광고그룹", "키워드", "입찰가"}));

    // A header with no line ending is still accepted, and a comma inside quotes does not start a
    // new column.
    auto quoted = parse_csv_template("\"a,b\",c");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->columns, (std::vector<std::string>{"a,b", "c"}));
    EXPECT_FALSE(parse_csv_template(""));
}

TEST(ExportProfilesFile, RoundTripsAndForgivesBadFields) {
    ExportProfiles profiles;
    // Has to come before current(), which returns a reference to the selected platform's profile;
    // otherwise the edits below would land in another one.
    profiles.selected = AdPlatform::GoogleAds;
    ExportProfile& g = profiles.current();
    g.campaign = "봄 \"세일\"";
    g.match_types = {true, false, true};
    g.negatives = "무료\n중고";
    g.template_choice.ad_group_column = 3;
    g.max_chars = 70;
    test::TempDir dir;
    ASSERT_TRUE(save_export_profiles_to(dir.path(), profiles));
    const ExportProfiles back = load_export_profiles_from(dir.path());
    EXPECT_EQ(back.selected, AdPlatform::GoogleAds);
    // Comparing the serialised texts covers every field the writer puts out, without naming them
    // one by one.
    EXPECT_EQ(write_export_profiles_text(back), write_export_profiles_text(profiles));

    // A wrong type costs that field alone; a broken file gives defaults.
    const ExportProfiles partly = read_export_profiles_text(
        R"({"selected":"Naver","profiles":{"Naver":{"campaign":5,"max_chars":25,"ad_groups":"Nope"}}})");
    EXPECT_EQ(partly.selected, AdPlatform::Naver);
    // The number 5 is no valid campaign and Nope no known ad-group mode, so both fall back to
    // defaults, while max_chars beside them is still read as 25.
    EXPECT_EQ(partly.current().campaign, default_profile(AdPlatform::Naver).campaign);
    EXPECT_EQ(partly.current().max_chars, 25u);
    EXPECT_EQ(partly.current().ad_group_mode, AdGroupMode::Pattern);
    // Text that is not JSON raises no error for the caller; it gives the default profiles, with
    // Plain selected.
    EXPECT_EQ(read_export_profiles_text("{not json").selected, AdPlatform::Plain);
}

}  // namespace
}  // namespace kalvo
