// Session and workspace files: exact pretty layout, byte-for-byte round
// trips, the reader's rules, and what restoring and loading replace.
#include <gtest/gtest.h>

#include <limits>

#include "app/persistence/session.hpp"
#include "test_settings_temp_dir.hpp"

using kalvo::read_session_state;
using kalvo::SessionState;
using kalvo::write_session_state;

namespace {

// One group "그룹 1" with the lines a and b, one pattern [0].
const std::string kOneGroupText =
    "{\n"
    "  \"groups\": [\n"
    "    {\n"
    "      \"name\": \"그룹 1\",\n"
    "      \"text\": \"a\\nb\"\n"
    "    }\n"
    "  ],\n"
    "  \"patterns\": [\n"
    "    [\n"
    "      0\n"
    "    ]\n"
    "  ],\n"
    "  \"separator\": \" \",\n"
    "  \"prefix\": \"\",\n"
    "  \"suffix\": \"\",\n"
    "  \"dedup_enabled\": true,\n"
    "  \"sort_enabled\": false\n"
    "}";

// The fields go in the order groups, patterns, separator, prefix, suffix, dedup, sort. The line
// feed in the text is a real one here, while kOneGroupText holds it as the two-character JSON
// escape.
SessionState one_group() { return {{{"그룹 1", "a\nb"}}, {{0}}, " ", "", "", true, false}; }

// Changes just the first occurrence of from. A from that isn't there fails the test and returns
// the text unchanged. EXPECT is used because ASSERT returns without a value, which a function
// returning a string can't do.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}
// Makes a variant of the one-group document. As the first match wins, an edit of "{\n" lands right
// after the outermost brace and not inside the group.
std::string edited(const std::string& from, const std::string& to) { return replaced(kOneGroupText, from, to); }

}  // namespace

TEST(SessionWriter, OneGroupDocumentHasTheExactLayout) {
    EXPECT_EQ(write_session_state(one_group()), kOneGroupText);
}

TEST(SessionWriter, EmptyListsAndSeveralItemsHaveTheExactLayout) {
    SessionState empty{{}, {}, "-", "<", ">", false, true};
    EXPECT_EQ(write_session_state(empty),
              "{\n"
              "  \"groups\": [],\n"
              "  \"patterns\": [],\n"
              "  \"separator\": \"-\",\n"
              "  \"prefix\": \"<\",\n"
              "  \"suffix\": \">\",\n"
              "  \"dedup_enabled\": false,\n"
              "  \"sort_enabled\": true\n"
              "}");
    // An empty pattern stays on one line as [], while a filled one puts each index on its own
    // line. The group's empty text is still written, since the reader refuses a group without that
    // key.
    SessionState two{{{"x", ""}, {"y", "1"}}, {{1, 0}, {}}, " ", "", "", true, false};
    EXPECT_EQ(write_session_state(two),
              "{\n"
              "  \"groups\": [\n"
              "    {\n"
              "      \"name\": \"x\",\n"
              "      \"text\": \"\"\n"
              "    },\n"
              "    {\n"
              "      \"name\": \"y\",\n"
              "      \"text\": \"1\"\n"
              "    }\n"
              "  ],\n"
              "  \"patterns\": [\n"
              "    [\n"
              "      1,\n"
              "      0\n"
              "    ],\n"
              "    []\n"
              "  ],\n"
              "  \"separator\": \" \",\n"
              "  \"prefix\": \"\",\n"
              "  \"suffix\": \"\",\n"
              "  \"dedup_enabled\": true,\n"
              "  \"sort_enabled\": false\n"
              "}");
}

TEST(SessionRoundTrip, AwkwardTextSurvivesByteForByte) {
    // JSON requires quotes, backslashes and control characters below 0x20 to be escaped, but not
    // 0x7F or the slash. The largest 64-bit index would lose its value if it passed through a
    // double or a signed integer.
    SessionState s{{{"그룹 \"1\"", "a\r\nb\r\n\t키워드\\c\n"}, {"", "\x01\x1f\x7f/"}},
                   {{0, 1, 0}, {}, {7, std::numeric_limits<std::uint64_t>::max()}},
                   " | ",
                   "[",
                   "]\n",
                   false,
                   true};
    std::string text = write_session_state(s);
    // Looks at the written form itself: CR and LF must both appear as escapes. A writer and reader
    // that both turned CR LF into LF would agree with each other and still lose bytes.
    EXPECT_NE(text.find("\"a\\r\\nb\\r\\n\\t키워드\\\\c\\n\""), std::string::npos) << text;
    auto back = read_session_state(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_EQ(write_session_state(*back), text);
}

// Patterns read back exactly whichever storage they take: in place, on
// the heap at 32 bits an index, or at 64 once an index needs more.
TEST(SessionRoundTrip, PatternsKeepEveryIndexWhateverItsSize) {
    // 4294967296 is the smallest index that doesn't fit in 32 bits, so k32 - 1 and k32 lie on
    // either side of the change in width.
    constexpr std::uint64_t k32 = std::uint64_t{1} << 32;
    // The first pattern has three indexes and stays in place; the others have four or more and go
    // to the heap. The wide index comes last in one and first in another, so widening is tried
    // both with narrow indexes already stored and at the start.
    std::vector<kalvo::Pattern> patterns = {
        {k32 - 1, k32 - 1, k32 - 1},
        {0, 1, 2, k32 - 1},
        {0, 1, 2, k32},
        {k32, 0, 1, 2, 3},
        {k32 - 1, k32, k32 + 1, 0, std::numeric_limits<std::uint64_t>::max()},
    };
    kalvo::Pattern long_one;
    // The largest index is 999 * 4,000,000 = 3,996,000,000, still under 4,294,967,296, so a
    // thousand indexes fit at 4 bytes each.
    for (std::uint64_t i = 0; i < 1000; ++i) long_one.push_back(i * 4'000'000);  // all below 2^32
    patterns.push_back(long_one);
    // One index too large for 32 bits widens the whole pattern. The copy pushed into patterns
    // before this line must keep its narrow form.
    long_one.push_back(k32);
    patterns.push_back(long_one);
    SessionState s{{{"a", "1"}}, patterns, " ", "", "", false, true};
    const std::string text = write_session_state(s);
    auto back = read_session_state(text);
    ASSERT_TRUE(back);
    // Values are compared before storage. By the size rule checked below, {0, 1, 2, k32 - 1} takes
    // 4 * 4 = 16 heap bytes, {0, 1, 2, k32} takes 4 * 8 = 32, and a pattern of three indexes takes
    // none.
    EXPECT_EQ(back->patterns, patterns);
    EXPECT_EQ(write_session_state(*back), text);
    // Read index by index, a pattern holds no slack afterwards.
    for (const kalvo::Pattern& p : back->patterns) EXPECT_EQ(p.heap_bytes(), p.size() > 3 ? p.size() * p.width() : 0u);
    // Entry 5 is the thousand-index pattern and entry 6 the same one with k32 appended: 1000
    // indexes at 4 bytes against 1001 at 8.
    EXPECT_EQ(back->patterns[5].width(), 4u);
    EXPECT_EQ(back->patterns[6].width(), 8u);
}

TEST(SessionReader, AcceptsUnknownKeysAndWhiteSpace) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text means the same as one_group(). The unknown values contain nested arrays and
    // objects, so skipping one must end at its matching bracket. The compact text also reverses
    // the keys, both at the top and in the group, so no order may be relied on.
    const Case cases[] = {
        {"as written", kOneGroupText},
        {"unknown top-level key", edited("{\n", "{\n  \"version\": [1, {\"x\": [[]]}],\n")},
        {"unknown group key", edited("\"name\"", "\"color\": {\"r\": 1}, \"name\"")},
        {"compact", "{\"sort_enabled\":false,\"dedup_enabled\":true,\"suffix\":\"\",\"prefix\":\"\","
                    "\"separator\":\" \",\"patterns\":[[0]],\"groups\":[{\"text\":\"a\\nb\",\"name\":\"그룹 1\"}]}"},
        {"white space around", "\r\n\t " + kOneGroupText + " \n"},
    };
    for (const auto& c : cases) {
        // The whole state is compared, so an unknown key that leaked into a group or shifted a
        // later field would show as a difference.
        auto read = read_session_state(c.text);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(*read, one_group()) << c.what;
    }
}

TEST(SessionReader, RefusesBrokenDocuments) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each entry breaks one rule in a document that is otherwise accepted. 0.0 and 1e0 are whole
    // numbers by value but refused for their spelling. 18446744073709551616 is 2^64, one past the
    // largest index. The bytes ED A0 80 would encode a surrogate, which UTF-8 forbids. White space
    // may come before the document, but a byte order mark may not, even behind that white space.
    const Case cases[] = {
        {"missing sort_enabled", edited(",\n  \"sort_enabled\": false", "")},
        {"missing groups", edited("\"groups\"", "\"groupz\"")},
        {"key twice", edited("{\n", "{\n  \"prefix\": \"\",\n")},
        {"group without text", edited(",\n      \"text\": \"a\\nb\"", "")},
        {"group name twice", edited("\"name\"", "\"name\": \"x\", \"name\"")},
        {"group name not a string", edited("\"그룹 1\"", "1")},
        {"group not an object", edited("    {\n      \"name\": \"그룹 1\",\n      \"text\": \"a\\nb\"\n    }", "\"a\"")},
        {"negative index", edited("      0\n", "      -1\n")},
        {"fractional index", edited("      0\n", "      0.0\n")},
        {"exponent index", edited("      0\n", "      1e0\n")},
        {"index beyond 64 bits", edited("      0\n", "      18446744073709551616\n")},
        {"index as text", edited("      0\n", "      \"0\"\n")},
        {"pattern not an array", edited("    [\n      0\n    ]", "    0")},
        {"flag as number", edited("\"dedup_enabled\": true", "\"dedup_enabled\": 1")},
        {"separator null", edited("\"separator\": \" \"", "\"separator\": null")},
        {"byte order mark", "\xEF\xBB\xBF" + kOneGroupText},
        {"byte order mark after a line feed", "\n\xEF\xBB\xBF" + kOneGroupText},
        {"byte order mark after spaces and tabs", " \t \xEF\xBB\xBF" + kOneGroupText},
        {"trailing text", kOneGroupText + "}"},
        {"invalid UTF-8", edited("a\\nb", "a\xED\xA0\x80")},
        {"array at the top", "[" + kOneGroupText + "]"},
        {"empty", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(read_session_state(c.text)) << c.what << "\n" << c.text;
}

TEST(SessionRestore, ReplacesTheStoredFieldsOnlyWhenThereAreGroups) {
    // The default separator "+" differs from the "-" in each stored file below, so a restore that
    // wrongly took or skipped the stored fields shows up. The filter and the limit are set to
    // notice a restore that resets them.
    kalvo::Workspace defaults;
    defaults.groups = {{"그룹 1", "d"}};
    defaults.patterns = {{0}};
    defaults.options.separator = "+";
    defaults.options.include_filter = "keep";
    defaults.options.min_chars = 4;

    struct Case {
        const char* what;
        std::optional<SessionState> file;  // nothing: no session.json
        bool restored;
        std::vector<kalvo::Pattern> patterns;  // expected when restored
    };
    // A file without groups is dropped even though it has patterns and options. With groups but no
    // patterns, a pattern naming each group once in order is made: two groups give {0, 1}. Stored
    // patterns aren't checked against the groups, so {7} survives with just three groups.
    const Case cases[] = {
        {"no file", std::nullopt, false, {}},
        {"no groups: ignored as a whole", SessionState{{}, {{0}}, "-", "p", "s", false, true}, false, {}},
        {"no patterns: one pattern of every group",
         SessionState{{{"x", "1"}, {"y", "2"}}, {}, "-", "", "", false, true}, true, {{0, 1}}},
        {"patterns kept exactly, unknown index and empty pattern included",
         SessionState{{{"x", "1"}, {"y", "2"}, {"z", ""}}, {{7}, {}}, "-", "", "", true, false}, true, {{7}, {}}},
    };
    for (const auto& c : cases) {
        kalvo::test::TempDir dir;
        if (c.file) kalvo::test::put_file(dir / "session.json", write_session_state(*c.file));
        // A fresh copy for each case keeps one restore from affecting the next.
        kalvo::Workspace ws = defaults;
        EXPECT_EQ(kalvo::restore_session_from(dir.path(), ws), c.restored) << c.what;
        if (!c.restored) {
            // session_state_of gathers the stored fields, so one comparison shows that a refused
            // restore changed none of them.
            EXPECT_EQ(kalvo::session_state_of(ws), kalvo::session_state_of(defaults)) << c.what;
            continue;
        }
        // What was written is what should come back, apart from the patterns, which restoring may
        // fill in.
        SessionState expected = *c.file;
        expected.patterns = c.patterns;
        EXPECT_EQ(kalvo::session_state_of(ws), expected) << c.what;
        // Filters and limits are not part of the stored workspace.
        EXPECT_EQ(ws.options.include_filter, "keep") << c.what;
        EXPECT_EQ(ws.options.min_chars, 4u) << c.what;
    }
}

TEST(SessionRestore, AnUnusableFileKeepsTheDefaultWorkspace) {
    kalvo::test::TempDir dir;
    // A single missing key makes the reader refuse the whole file. The groups it does contain must
    // not reach the workspace, whose own group "d" stays.
    kalvo::test::put_file(dir / "session.json", replaced(kOneGroupText, ",\n  \"sort_enabled\": false", ""));
    kalvo::Workspace ws;
    ws.groups = {{"d", "d"}};
    EXPECT_FALSE(kalvo::restore_session_from(dir.path(), ws));
    EXPECT_EQ(ws.groups.size(), 1u);
    EXPECT_EQ(ws.groups[0].name, "d");
}

TEST(SessionSave, WritesSessionJsonThatRestoresTheSameWorkspace) {
    kalvo::test::TempDir dir;
    kalvo::Workspace ws;
    ws.groups = {{"그룹 1", "a\r\nb"}, {"그룹 2", "x"}};
    ws.patterns = {{1, 0}};
    ws.options.separator = "\t";
    ws.options.dedup_enabled = false;
    ASSERT_TRUE(kalvo::save_session_to(dir.path(), ws));
    // The saved file is exactly the writer's text, with nothing added before or after it.
    EXPECT_EQ(kalvo::test::file_bytes(dir / "session.json"), write_session_state(kalvo::session_state_of(ws)));
    // Restoring into a new workspace means the groups, patterns, tab separator and dedup flag set
    // above have to come from the file.
    kalvo::Workspace restored;
    ASSERT_TRUE(kalvo::restore_session_from(dir.path(), restored));
    EXPECT_EQ(kalvo::session_state_of(restored), kalvo::session_state_of(ws));
    // A leftover temporary file from the save would appear as a second entry.
    EXPECT_EQ(kalvo::test::folder_entries(dir.path()), std::vector<std::string>{"session.json"});
}

TEST(WorkspaceFile, LoadingTakesEmptyListsUnchangedAndKeepsFiltersAndLimits) {
    kalvo::test::TempDir dir;
    // Unlike restoring a session, loading a workspace file accepts a state without groups, so an
    // empty list here must replace a filled one.
    SessionState empty{{}, {}, "-", "", "", false, true};
    ASSERT_TRUE(kalvo::write_workspace_file(dir / "w.json", empty));
    auto read = kalvo::read_workspace_file(dir / "w.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, empty);

    kalvo::Workspace ws;
    ws.groups = {{"a", "a"}};
    ws.patterns = {{0}};
    ws.options.exclude_filter = "zz";
    ws.options.max_chars = 9;
    // The state is moved in, so read must not be used for its contents after this call; the checks
    // against it come earlier.
    kalvo::apply_session_state(ws, std::move(*read));
    EXPECT_TRUE(ws.groups.empty());
    EXPECT_TRUE(ws.patterns.empty());
    EXPECT_EQ(ws.options.separator, "-");
    EXPECT_TRUE(ws.options.sort_enabled);
    EXPECT_EQ(ws.options.exclude_filter, "zz");
    EXPECT_EQ(ws.options.max_chars, 9u);
}

TEST(WorkspaceFile, UnreadableOrInvalidFilesGiveNothing) {
    kalvo::test::TempDir dir;
    EXPECT_FALSE(kalvo::read_workspace_file(dir / "missing.json"));
    EXPECT_FALSE(kalvo::read_workspace_file(dir.path()));  // a folder
    // This is valid JSON, and an empty groups list is allowed. It is refused because the remaining
    // required keys are absent.
    kalvo::test::put_file(dir / "bad.json", "{\"groups\": []}");
    EXPECT_FALSE(kalvo::read_workspace_file(dir / "bad.json"));
}

TEST(WorkspaceFile, DeepNestingInAnUnknownValueIsReadWithoutTrouble) {
    // Well-formed but absurdly deep: accepted, and never held in memory.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The 100,000 nested arrays sit under an unknown key. A reader that called itself once per
    // level, or built the value and freed it recursively, could run out of stack here.
    auto read = read_session_state(replaced(kOneGroupText, "{\n", "{\n  \"extra\": " + deep + ",\n"));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, one_group());
}

TEST(WorkspaceFile, ShippedSampleIsInTheProgramsOwnLayout) {
    // The sample is found through the source folder given at build time, so the test doesn't
    // depend on the directory it is started from.
    auto sample = std::filesystem::path(KALVO_SOURCE_DIR) / "examples" / "sample_workspace.json";
    std::string bytes = kalvo::test::file_bytes(sample);
    auto read = read_session_state(bytes);
    ASSERT_TRUE(read) << sample;
    // Reading and writing again must give the same bytes. The writer ends at the closing brace, so
    // even a final line break added to the sample by an editor breaks this test. A change of
    // layout in the writer needs the sample updated too.
    EXPECT_EQ(write_session_state(*read), bytes);
}

TEST(SessionWriter, BytesThatAreNotUtf8BecomeReplacementCharactersNotAnUnreadableFile) {
    SessionState s = one_group();
    // The literal is split because a hex escape takes as many hex digits as follow, and b is one.
    // The byte FF never occurs in valid UTF-8.
    s.groups[0].text = "a\xFF" "b";
    std::string text = write_session_state(s);
    // EF BF BD is U+FFFD, the replacement character, in UTF-8. The reader refuses invalid UTF-8,
    // so writing the raw byte would make a file that can't be opened again.
    EXPECT_NE(text.find("\"a\xEF\xBF\xBD" "b\""), std::string::npos) << text;
    auto back = read_session_state(text);
    ASSERT_TRUE(back);
    // The change is permanent: the one bad byte comes back as three, while its neighbours a and b
    // are kept.
    EXPECT_EQ(back->groups[0].text, "a\xEF\xBF\xBD" "b");
}

TEST(WorkspaceFile, OnlyWhiteSpaceMayFollowTheDocument) {
    // The JSON lexer stops at a NUL byte; what follows must not slip through.
    const std::string good = write_session_state(one_group());
    // The lengths are given because a std::string built from a plain literal would end at the
    // first NUL. "\0garbage" is 8 bytes, and " \n\0{}" is 5, with the NUL hidden behind allowed
    // white space.
    for (const std::string& tail :
         {std::string("\0", 1), std::string("\0garbage", 8), std::string(" \n\0{}", 5), std::string("x")})
        EXPECT_FALSE(read_session_state(good + tail)) << ::testing::PrintToString(tail);
    EXPECT_TRUE(read_session_state(good + " \t\r\n"));
}

TEST(WorkspaceFile, NumbersWhereGroupsOrPatternsBelongAreRefused) {
    // Integers in arrays are kept apart by the reader; they must still be
    // told from the groups and patterns they stand in for.
    const std::string good = write_session_state(one_group());
    // The first two put a number ahead of a real group or pattern; the other three follow a valid
    // index with a string, a negative number or an array. A good element nearby must not excuse
    // the bad one.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"groups\": [\n", "\"groups\": [\n    1,\n"},
             {"\"patterns\": [\n", "\"patterns\": [\n    1,\n"},
             {"      0\n", "      0,\n      \"1\"\n"},
             {"      0\n", "      0,\n      -1\n"},
             {"      0\n", "      0,\n      [1]\n"}}) {
        const std::string text = replaced(good, from, to);
        // An edit that didn't apply would leave a valid document, and its acceptance would look
        // like a fault in the reader.
        ASSERT_NE(text, good) << from;
        EXPECT_FALSE(read_session_state(text)) << text;
    }
    // The counterpart to the refusals: a second plain index in the same place is accepted and kept
    // in order, so it is the kind of element that gets the texts above refused, not its position.
    EXPECT_EQ(read_session_state(replaced(good, "      0\n", "      0,\n      7\n"))->patterns,
              (std::vector<kalvo::Pattern>{{0, 7}}));
}
