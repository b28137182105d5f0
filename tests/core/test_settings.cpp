// settings.json: exact writer bytes, the reader's accept/reject rules and
// the file-level load/save behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/persistence/export_profiles.hpp"
#include "app/persistence/result_format_choice.hpp"
#include "app/persistence/settings.hpp"
#include "test_settings_temp_dir.hpp"

using kalvo::AppSettings;
using kalvo::read_settings_text;
using kalvo::write_settings_text;

namespace {

// Both sides of the tests lean on this text: it is the exact output expected for a default
// AppSettings, and the valid base that the reader cases alter through edited(). Its bytes count,
// down to the two-space indent, the ".0" on whole window sizes and the absence of a line feed
// after the closing brace. When the layout changes, the search strings of the edits must follow,
// because they quote pieces such as ": 3," and "null".
const std::string kDefaultText =
    "{\n"
    "  \"theme_mode\": \"System\",\n"
    "  \"accent_color\": \"Blue\",\n"
    "  \"default_group_count\": 3,\n"
    "  \"default_separator\": \" \",\n"
    "  \"auto_save\": true,\n"
    "  \"restore_on_start\": true,\n"
    "  \"auto_dedup\": true,\n"
    "  \"auto_sort\": false,\n"
    "  \"line_ending\": \"CRLF\",\n"
    "  \"default_export_format\": \"TXT\",\n"
    "  \"last_save_dir\": null,\n"
    "  \"window_width\": 1050.0,\n"
    "  \"window_height\": 800.0\n"
    "}";

// `text` with its first `from` replaced.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, so a search string has to be specific enough to hit the
    // intended member. "\" \"," reaches the separator because no earlier member holds a lone space
    // in quotes.
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A search string that is not found has already failed the test above. The guard keeps
    // replace() from throwing std::out_of_range on npos, so the remaining cases still run.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}
// The default file with one piece of text replaced.
std::string edited(const std::string& from, const std::string& to) { return replaced(kDefaultText, from, to); }

// Floats are compared by their bit pattern because == calls 0.0 and -0.0 equal. memcpy reads the
// representation without breaking the aliasing rules that a pointer cast would.
std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

// Pins the default values as well as the layout: a changed default in AppSettings fails here until
// kDefaultText is changed with it.
TEST(SettingsWriter, DefaultsGiveTheExactFile) { EXPECT_EQ(write_settings_text(AppSettings{}), kDefaultText); }

// The members all get values other than their defaults, so one that the writer or the reader drops
// falls back to its default and shows up as a difference.
TEST(SettingsWriter, EveryFieldExactlyWithRawKoreanAndRequiredEscapesOnly) {
    AppSettings s;
    s.theme_mode = kalvo::ThemeMode::Light;
    s.accent_color = kalvo::AccentColor::Teal;
    // The largest unsigned 64-bit number. A detour through double would round it up to
    // 18446744073709551616, so the count has to stay an integer in both directions.
    s.default_group_count = 18446744073709551615ull;
    s.default_separator = "\t\"\\/한\x01";
    s.auto_save = false;
    s.restore_on_start = false;
    s.auto_dedup = false;
    s.auto_sort = true;
    s.line_ending = kalvo::LineEnding::LF;
    s.default_export_format = kalvo::ExportFormat::CSV;
    s.last_save_dir = "/home/a/결과";
    s.window_width = 1200.5f;
    // 0.1f widened to double would print as 0.10000000149011612, so the expected "0.1" holds only
    // if the shortest digits are chosen for float precision.
    s.window_height = 0.1f;
    EXPECT_EQ(write_settings_text(s),
              "{\n"
              "  \"theme_mode\": \"Light\",\n"
              "  \"accent_color\": \"Teal\",\n"
              "  \"default_group_count\": 18446744073709551615,\n"
              "  \"default_separator\": \"\\t\\\"\\\\/한\\u0001\",\n"
              "  \"auto_save\": false,\n"
              "  \"restore_on_start\": false,\n"
              "  \"auto_dedup\": false,\n"
              "  \"auto_sort\": true,\n"
              "  \"line_ending\": \"LF\",\n"
              "  \"default_export_format\": \"CSV\",\n"
              "  \"last_save_dir\": \"/home/a/결과\",\n"
              "  \"window_width\": 1200.5,\n"
              "  \"window_height\": 0.1\n"
              "}");
    // Reading the text back also proves that the escapes and the largest count survive the reader,
    // not just that the writer's bytes look right.
    EXPECT_EQ(read_settings_text(write_settings_text(s)), s);
}

TEST(SettingsWriter, WindowSizeIsTheShortestTextThatReadsBackToTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // 1/3 needs its eight digits: 0.3333333 lies nearer to the neighbouring float and would read
    // back as a different value. 16777216 is 2^24 and shows that large whole numbers are written
    // out in full with ".0", not in exponent form.
    const Case cases[] = {
        {1050.0f, "1050.0"}, {800.0f, "800.0"},   {1200.5f, "1200.5"},       {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},               {16777216.0f, "16777216.0"}, {-2.0f, "-2.0"},
    };
    for (const auto& c : cases) {
        AppSettings s;
        s.window_width = c.value;
        std::string text = write_settings_text(s);
        // The key in front and the comma and line feed behind make the match exact. Without them
        // "0.1" would also be found at the start of a longer number such as 0.10000000149.
        EXPECT_NE(text.find(std::string("\"window_width\": ") + c.text + ",\n"), std::string::npos) << c.text;
        auto back = read_settings_text(text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(bits(back->window_width), bits(c.value)) << c.text;
    }
    // Extremes of the float range survive as well.
    for (float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                    std::numeric_limits<float>::denorm_min()}) {
        // This loop goes through window_height, the loop above through window_width, so both
        // members are covered. Only the round trip is checked here, not the text. denorm_min is
        // the smallest subnormal, which turns into zero if the conversion flushes such values.
        AppSettings s;
        s.window_height = f;
        auto back = read_settings_text(write_settings_text(s));
        ASSERT_TRUE(back) << f;
        EXPECT_EQ(bits(back->window_height), bits(f));
    }
}

// JSON has no notation for infinity or NaN, so null takes their place. A width must be a number
// when read, which is why the resulting text is refused as a whole.
TEST(SettingsWriter, NonFiniteSizeIsWrittenAsNullWhichTheReaderRefuses) {
    for (float f : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        AppSettings s;
        s.window_width = f;
        std::string text = write_settings_text(s);
        EXPECT_NE(text.find("\"window_width\": null,\n"), std::string::npos);
        EXPECT_FALSE(read_settings_text(text));
    }
}

TEST(SettingsReader, AcceptsValidVariants) {
    struct Case {
        const char* what;
        std::string text;
        AppSettings expected;
    };
    // Builds an expected value from the defaults plus one change, so a case names only the members
    // that differ.
    auto with = [](auto change) {
        AppSettings s;
        change(s);
        return s;
    };
    // The expected value is a whole AppSettings, so an edit that disturbs another member is
    // noticed too. 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and the
    // tie goes to the even one, 16777216. A missing last_save_dir means the same as null. Unknown
    // keys may repeat, unlike known ones, and their nested values are skipped. The reordering case
    // cuts theme_mode from the top and adds it after window_height.
    const Case cases[] = {
        {"defaults", kDefaultText, AppSettings{}},
        {"enumeration variants", edited("\"System\"", "\"Dark\""), with([](AppSettings& s) {
             s.theme_mode = kalvo::ThemeMode::Dark;
         })},
        {"accent", edited("\"Blue\"", "\"Orange\""), with([](AppSettings& s) {
             s.accent_color = kalvo::AccentColor::Orange;
         })},
        {"line ending and format",
         edited("\"CRLF\",\n  \"default_export_format\": \"TXT\"", "\"LF\",\n  \"default_export_format\": \"CSV\""),
         with([](AppSettings& s) {
             // Two neighbouring members change in one edit, because edited() makes a single
             // replacement.
             s.line_ending = kalvo::LineEnding::LF;
             s.default_export_format = kalvo::ExportFormat::CSV;
         })},
        {"count 5", edited(": 3,", ": 5,"), with([](AppSettings& s) { s.default_group_count = 5; })},
        {"count 0", edited(": 3,", ": 0,"), with([](AppSettings& s) { s.default_group_count = 0; })},
        {"largest count", edited(": 3,", ": 18446744073709551615,"),
         with([](AppSettings& s) { s.default_group_count = std::numeric_limits<std::uint64_t>::max(); })},
        {"integer width", edited("1050.0", "1200"), with([](AppSettings& s) { s.window_width = 1200.0f; })},
        {"exponent width", edited("1050.0", "1.5e3"), with([](AppSettings& s) { s.window_width = 1500.0f; })},
        {"width rounds to the nearest float", edited("1050.0", "16777217"),
         with([](AppSettings& s) { s.window_width = 16777216.0f; })},
        {"negative width taken as it is", edited("1050.0", "-5"), with([](AppSettings& s) { s.window_width = -5.0f; })},
        {"missing last_save_dir", edited("  \"last_save_dir\": null,\n", ""), AppSettings{}},
        {"last_save_dir text", edited("null", "\"C:\\\\결과\""),
         with([](AppSettings& s) { s.last_save_dir = "C:\\결과"; })},
        {"separator escapes", edited("\" \",", "\"\\t\\\"\\u0041\\ud55c\","),
         with([](AppSettings& s) { s.default_separator = "\t\"A한"; })},
        {"unknown keys skipped, repeated too", edited("{\n", "{\n  \"version\": {\"a\": [1, {\"b\": null}]},\n  \"version\": 2,\n"),
         AppSettings{}},
        {"members in another order",
         replaced(edited("  \"theme_mode\": \"System\",\n", ""), "800.0\n", "800.0,\n  \"theme_mode\": \"Light\"\n"),
         with([](AppSettings& s) { s.theme_mode = kalvo::ThemeMode::Light; })},
        {"white space around", " \t\r\n" + kDefaultText + "\r\n \t", AppSettings{}},
    };
    for (const auto& c : cases) {
        auto read = read_settings_text(c.text);
        // ASSERT ends the test at the first refused case, since the next line dereferences the
        // result. A wrong value is only an EXPECT, and the loop goes on.
        ASSERT_TRUE(read) << c.what << "\n" << c.text;
        EXPECT_EQ(*read, c.expected) << c.what;
    }
}

// The reader keeps or drops a file as a whole: one broken rule gives an empty result, not settings
// with that member defaulted.
TEST(SettingsReader, RefusesTheWholeFileOnAnyBrokenRule) {
    struct Case {
        const char* what;
        std::string text;
    };
    // A count must be plain digits: 5.0, -0 and 1e2 are refused although their values are whole,
    // and 18446744073709551616 is one above the 64-bit maximum. 1e39 exceeds the largest float,
    // about 3.4e38. White space may precede or follow the object, but a byte order mark or a NUL
    // may not. The NUL cases pass a length because a C string would end at the NUL. The bytes C3
    // 28 are invalid because 28 is no continuation byte.
    const Case cases[] = {
        {"lower-case theme", edited("\"System\"", "\"dark\"")},
        {"lower-case accent", edited("\"Blue\"", "\"blue\"")},
        {"lower-case line ending", edited("\"CRLF\"", "\"crlf\"")},
        {"lower-case format", edited("\"TXT\"", "\"txt\"")},
        {"enumeration as number", edited("\"System\"", "0")},
        {"count with fraction", edited(": 3,", ": 5.0,")},
        {"negative count", edited(": 3,", ": -1,")},
        {"minus zero count", edited(": 3,", ": -0,")},
        {"count as text", edited(": 3,", ": \"5\",")},
        {"count in exponent form", edited(": 3,", ": 1e2,")},
        {"count beyond 64 bits", edited(": 3,", ": 18446744073709551616,")},
        {"separator null", edited("\" \",", "null,")},
        {"flag as text", edited("\"auto_save\": true", "\"auto_save\": \"true\"")},
        {"flag as number", edited("\"auto_save\": true", "\"auto_save\": 1")},
        {"last_save_dir number", edited("null", "5")},
        {"width null", edited("1050.0", "null")},
        {"width as text", edited("1050.0", "\"1050\"")},
        {"width beyond float range", edited("1050.0", "1e39")},
        {"known key twice", edited("{\n", "{\n  \"theme_mode\": \"System\",\n")},
        {"missing window_height", edited(",\n  \"window_height\": 800.0", "")},
        {"missing theme_mode", edited("  \"theme_mode\": \"System\",\n", "")},
        {"byte order mark", "\xEF\xBB\xBF" + kDefaultText},
        {"byte order mark after a line feed", "\n\xEF\xBB\xBF" + kDefaultText},
        {"byte order mark after spaces and tabs", " \t \xEF\xBB\xBF" + kDefaultText},
        {"trailing text", kDefaultText + "x"},
        {"second value", kDefaultText + "{}"},
        {"NUL after the object", kDefaultText + std::string("\0", 1)},
        {"text after a NUL", kDefaultText + std::string("\0{\"x\": 1}", 10)},
        {"invalid UTF-8 in a value", edited("\" \",", "\"\xC3\x28\",")},
        {"invalid UTF-8 in an unknown key", edited("{\n", "{\n  \"v\xFF\": 1,\n")},
        {"malformed unknown value", edited("{\n", "{\n  \"version\": [1,],\n")},
        {"comment", edited("{\n", "{\n  /* note */\n")},
        {"array instead of object", "[\"System\"]"},
        {"empty text", ""},
        {"truncated", kDefaultText.substr(0, kDefaultText.size() - 1)},
    };
    for (const auto& c : cases) EXPECT_FALSE(read_settings_text(c.text)) << c.what << "\n" << c.text;
}

TEST(SettingsFile, LoadGivesDefaultsForMissingOrUnusableFilesAndLeavesThemAlone) {
    kalvo::test::TempDir dir;
    // The folder is new and empty, so this is the missing-file case.
    EXPECT_EQ(kalvo::load_settings_from(dir.path()), AppSettings{});
    // A partly valid file: nothing of it survives, not even the valid theme.
    std::string broken = edited("\"System\"", "\"Dark\"") + "\n{";
    // The settings object itself is valid and differs from the defaults by its theme. Only the
    // text after it spoils the file, so a reader that stopped at the closing brace would return
    // Dark here.
    kalvo::test::put_file(dir / "settings.json", broken);
    EXPECT_EQ(kalvo::load_settings_from(dir.path()), AppSettings{});
    // Loading must not repair or overwrite a file it cannot use, so its bytes are compared
    // afterwards.
    EXPECT_EQ(kalvo::test::file_bytes(dir / "settings.json"), broken);
}

TEST(SettingsFile, SaveReplacesTheFileWithTheExactTextAndLeavesNothingElse) {
    kalvo::test::TempDir dir;
    kalvo::test::put_file(dir / "settings.json", "garbage that is longer than the new file will be ... ... ... "
                                                  "... ... ... ... ... ... ... ... ... ... ... ... ... ... ... "
                                                  "... ... ... ... ... ... ... ... ... ... ... ... ... ... ... "
                                                  "... ... ... ... ... ... ... ... ... ... ... ... ... ... ...");
    AppSettings s;
    s.default_separator = "\t";
    s.last_save_dir = "/tmp/결과";
    // The bytes on disk must equal the writer's text, with nothing of the old content left. The
    // folder listing below shows that a temporary file, if the save uses one, is gone by the time
    // it returns.
    ASSERT_TRUE(kalvo::save_settings_to(dir.path(), s));
    EXPECT_EQ(kalvo::test::file_bytes(dir / "settings.json"), write_settings_text(s));
    EXPECT_EQ(kalvo::load_settings_from(dir.path()), s);
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"settings.json"});
}

TEST(SettingsFile, SaveIntoAFolderThatCannotExistFailsQuietly) {
    kalvo::test::TempDir dir;
    kalvo::test::put_file(dir / "file", "x");
    // The "folder" is a regular file, which stops the write even for root.
    EXPECT_FALSE(kalvo::save_settings_to(dir / "file", AppSettings{}));
    // A failed save reports false instead of throwing, and the file that stood in the way keeps
    // its content.
    EXPECT_EQ(kalvo::test::file_bytes(dir / "file"), "x");
}

// The XLSX choice lives in export_profiles.json; an old result_format.json
// is taken over once and never read (nor written) again.
TEST(XlsxChoice, OldResultFormatFileIsTakenOverOnce) {
    kalvo::test::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the next load.
    const auto put = [&](const char* name, std::string_view bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    // With neither file present the choice is off, and loading alone creates no profiles file.
    EXPECT_FALSE(kalvo::load_export_profiles_from(dir.path()).plain_xlsx());
    EXPECT_FALSE(std::filesystem::exists(dir / "export_profiles.json"));

    put("result_format.json", "{\"xlsx\": true}");
    // The first load finds only the old file, takes its value and writes export_profiles.json,
    // which from then on decides.
    EXPECT_TRUE(kalvo::load_export_profiles_from(dir.path()).plain_xlsx());
    EXPECT_TRUE(std::filesystem::exists(dir / "export_profiles.json"));
    // The old file now says the opposite, so a result that is still true can only come from the
    // profiles file.
    put("result_format.json", "{\"xlsx\": false}");
    EXPECT_TRUE(kalvo::load_export_profiles_from(dir.path()).plain_xlsx());  // not read again
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));

    // A profiles file of the earlier version (no file type) takes it over too.
    put("export_profiles.json", "{\"selected\": \"GoogleAds\"}");
    put("result_format.json", "{\"xlsx\": true}");
    // Both files contribute here: the selected platform comes from the profiles file, the file
    // type from the old one.
    const kalvo::ExportProfiles earlier = kalvo::load_export_profiles_from(dir.path());
    EXPECT_EQ(earlier.selected, kalvo::AdPlatform::GoogleAds);
    // The file type is checked directly because plain_xlsx() is false while a platform is
    // selected, as the last test shows.
    EXPECT_EQ(earlier.plain().file_type, kalvo::ExportFileType::Xlsx);

    // The old format is read strictly: exactly one boolean member in an object. A number, an extra
    // member, an array, empty text and a missing brace give no value.
    for (const char* text : {"{\"xlsx\": 1}", "{\"xlsx\": true, \"x\": 1}", "[true]", "", "{\"xlsx\": true"})
        EXPECT_FALSE(kalvo::read_xlsx_choice_text(text).has_value()) << text;
}

TEST(XlsxChoice, PlainFileTypeRoundTripsInTheProfilesFile) {
    for (const kalvo::ExportFileType type : {kalvo::ExportFileType::Text, kalvo::ExportFileType::Xlsx}) {
        kalvo::ExportProfiles profiles;
        profiles.plain().file_type = type;
        // Starts false, so the check below passes only if the reader sets it, for both file types.
        bool named = false;
        const kalvo::ExportProfiles back =
            kalvo::read_export_profiles_text(kalvo::write_export_profiles_text(profiles), &named);
        EXPECT_TRUE(named);
        EXPECT_EQ(back.plain().file_type, type);
    }
    // Only the plain list with XLSX writes a workbook; a platform writes its own files.
    kalvo::ExportProfiles profiles;
    profiles.plain().file_type = kalvo::ExportFileType::Xlsx;
    // The plain list keeps its XLSX type; selecting a platform is enough to turn plain_xlsx() off.
    profiles.selected = kalvo::AdPlatform::Naver;
    EXPECT_FALSE(profiles.plain_xlsx());
}
