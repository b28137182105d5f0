// The streaming workspace reader against the first reader (the tree
// oracle): for thousands of documents, each a small valid one with one
// byte removed, replaced or a token slipped in, the two accept and refuse
// the same texts and read the same state.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../session_tree_reader.hpp"
#include "app/persistence/session.hpp"

using kalvo::read_session_state;
using kalvo::SessionState;
using kalvo::write_session_state;

namespace {

// Tokens that make a document one rule away from valid: wrong types,
// duplicates, unknown members, byte order marks, NUL, broken UTF-8.
const std::vector<std::string> kTokens = {
    "\"", ",", ":", "{", "}", "[", "]", "0", "7", "-0", "-1", "1.5", "1e2", "null", "true", "false",
    "\"x\"", "\"name\":\"n\",", "\"text\":\"t\",", "\"other\":[{}],", "\"groups\":[],", "\"prefix\":\"\",",
    "\"sort_enabled\":true,", "[0],", "{\"name\":\"a\",\"text\":\"b\"},", "\xEF\xBB\xBF", std::string("\0", 1),
    "\xFF", "\xED\xA0\x80", " ", "\n", "\\", "\\u0000", "\\ud800"};

struct Outcomes {
    int accepted = 0;
    int refused = 0;
};

// Reads `text` with both readers and checks they agree.
void compare(const std::string& text, Outcomes& outcomes) {
    const auto streamed = read_session_state(text);
    const auto through_tree = kalvo::oracle::read_session_state_through_tree(text);
    ASSERT_EQ(streamed.has_value(), through_tree.has_value()) << ::testing::PrintToString(text);
    if (!streamed) {
        ++outcomes.refused;
        return;
    }
    ++outcomes.accepted;
    ASSERT_EQ(*streamed, *through_tree) << ::testing::PrintToString(text);
}

Outcomes compare_mutations(const std::string& base) {
    Outcomes outcomes;
    compare(base, outcomes);
    for (std::size_t at = 0; at <= base.size(); ++at) {
        if (at < base.size()) compare(std::string(base).erase(at, 1), outcomes);
        for (const auto& token : kTokens) {
            compare(std::string(base).insert(at, token), outcomes);
            if (at < base.size()) compare(std::string(base).replace(at, 1, token), outcomes);
        }
        if (::testing::Test::HasFatalFailure()) break;
    }
    return outcomes;
}

}  // namespace

TEST(SessionReaderAgainstTree, MutatedDocumentsGetTheSameOutcome) {
    const SessionState two{{{"가", "a\nb"}, {"", ""}}, {{1, 0}, {}}, "-", "<", ">", false, true};
    const std::vector<std::string> bases = {
        write_session_state(two),
        "{\"groups\":[{\"name\":\"g\",\"text\":\"k\",\"x\":{}}],\"patterns\":[[0,0],[]],\"separator\":\" \","
        "\"prefix\":\"\",\"suffix\":\"\",\"dedup_enabled\":true,\"sort_enabled\":false,\"more\":[1,[2]]}",
        "{\"sort_enabled\":false,\"dedup_enabled\":true,\"suffix\":\"\",\"prefix\":\"\",\"separator\":\"\","
        "\"patterns\":[],\"groups\":[]}",
    };
    for (const auto& base : bases) {
        const Outcomes outcomes = compare_mutations(base);
        if (HasFatalFailure()) return;
        // Both sides of the rules are exercised, not just broken syntax.
        EXPECT_GT(outcomes.accepted, 100) << base;
        EXPECT_GT(outcomes.refused, 1000) << base;
    }
}

TEST(SessionReaderAgainstTree, NestingAndWholeDocumentsOfOtherShapesGetTheSameOutcome) {
    const std::string tail =
        "\"patterns\":[],\"separator\":\"\",\"prefix\":\"\",\"suffix\":\"\",\"dedup_enabled\":true,"
        "\"sort_enabled\":false}";
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    const std::vector<std::string> texts = {
        "", "{}", "[]", "null", "0", "\"x\"", "{\"groups\":[]," + tail, "{\"groups\":[[]]," + tail,
        "{\"groups\":[{}]," + tail, "{\"groups\":[{\"name\":\"a\",\"text\":\"b\",\"name\":\"c\"}]," + tail,
        "{\"groups\":[{\"name\":[\"a\"],\"text\":\"b\"}]," + tail,
        "{\"groups\":[{\"name\":\"a\",\"text\":\"b\",\"deep\":" + deep + "}]," + tail,
        "{\"deep\":" + deep + ",\"groups\":[]," + tail, "{\"groups\":[]," + tail + " ",
        "{\"groups\":[],\"groups\":[]," + tail, "{\"groups\":{}," + tail, "{\"groups\":[1]," + tail,
        "{\"groups\":[],\"patterns\":[[0,{}]]," + tail.substr(tail.find(',') + 1),
        "{\"groups\":[],\"patterns\":[[18446744073709551615]]," + tail.substr(tail.find(',') + 1),
        "{\"groups\":[],\"patterns\":[[18446744073709551616]]," + tail.substr(tail.find(',') + 1),
    };
    Outcomes outcomes;
    for (const auto& text : texts) compare(text, outcomes);
    EXPECT_EQ(outcomes.accepted, 5);
}

TEST(SessionReader, ADocumentBiggerThanTheLimitIsRefused) {
    SessionState big{{{"g", std::string(100000, 'k')}}, {{0}}, " ", "", "", true, false};
    const std::string text = write_session_state(big);
    EXPECT_FALSE(read_session_state(text, 50000));
    const auto read = read_session_state(text, 1000000);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, big);
}

TEST(SessionReader, WhatItReadsIsWrittenBackByteForByte) {
    // Documents of the program's own layout (the three huge workspaces'
    // shapes in small: many groups, many patterns, long texts).
    SessionState shapes{{}, {}, " ", "", "", true, false};
    for (int i = 0; i < 300; ++i) shapes.groups.push_back({"g" + std::to_string(i), "k" + std::to_string(i)});
    for (int i = 0; i < 300; ++i) shapes.patterns.push_back({0, 1, static_cast<std::size_t>(i)});
    std::string long_text;
    for (int i = 0; i < 20000; ++i) long_text += "키워드" + std::to_string(i) + "\n";
    shapes.groups.push_back({"그룹 \"긴\"", long_text});
    const std::string written = write_session_state(shapes);
    const auto read = read_session_state(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, shapes);
    EXPECT_EQ(write_session_state(*read), written);
}

TEST(SessionReader, TheGroupsListIsMadeAtItsSizeAtOnce) {
    // A million groups grown by doubling needed half again their 64 MB
    // while the last growth moved them. Strings holding brackets, quotes
    // and backslashes, objects of unknown members and "groups" as a value
    // must not throw the count off.
    const std::string rest = "\"separator\":\" \",\"prefix\":\"\",\"suffix\":\"\",\"dedup_enabled\":true,"
                             "\"sort_enabled\":false";
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"{\"groups\":[{\"name\":\"a\",\"text\":\"b\"},{\"name\":\"c\",\"text\":\"d\"}],\"patterns\":[[0,1]]," + rest +
             "}",
         2},
        {"{\"groups\":[{\"name\":\"{[\\\"\",\"text\":\"}]\\\\\"},{\"name\":\"\\\\\\\"{\",\"text\":\"\"},"
         "{\"name\":\"x\",\"text\":\"y\"}],\"patterns\":[]," +
             rest + "}",
         3},
        {"{\"other\":[{\"groups\":[{},{}]},{}],\"patterns\":[[0]],\"groups\":[{\"name\":\"a\",\"text\":\"b\","
         "\"more\":{\"x\":[{},{}]}}]," +
             rest + "}",
         1},
        {"{\"prefix\":\"groups\",\"patterns\":[],\"groups\":[],\"separator\":\"\",\"suffix\":\"\","
         "\"dedup_enabled\":true,\"sort_enabled\":false}",
         0},
    };
    for (const auto& [text, groups] : cases) {
        const auto read = read_session_state(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->groups.size(), groups) << text;
        EXPECT_EQ(read->groups.capacity(), groups) << text;
    }
}
