// Opening links: which addresses are accepted, which commands the
// freedesktop convention tries, and a real start of a $BROWSER script that
// records the arguments it got.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/open_link.hpp"
#include "test_settings_temp_dir.hpp"

namespace kalvo::test {

namespace {

using Commands = std::vector<std::vector<std::string>>;

#ifndef _WIN32  // only the browser-script test below waits for files
// The script renames its record into place, so the file is whole once it
// exists. The deadline is generous: the machine running the tests may be busy.
std::string wait_for_file(const std::filesystem::path& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return file_bytes(path);
}
#endif

}  // namespace

TEST(OpenLink, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/kalvo", true}, {"HTTP://example.org", true},
        {"https://example.org/a?b=1&c=2;d", true}, {"https://", false},
        {"https:///etc/passwd", false}, {"file:///etc/passwd", false},
        {"-https://example.org", false}, {"--help", false},
        {"https://example.org/a b", false}, {"https://example.org/\n", false},
        {"javascript:alert(1)", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_openable_address(c.address), c.ok) << c.address;
}

TEST(OpenLink, BrowserVariableEntriesComeBeforeXdgOpen) {
    const std::string a = "https://example.org";
    struct Case {
        std::optional<std::string> browser;
        Commands expected;
    };
    const Case cases[] = {
        {std::nullopt, {{"xdg-open", a}}},
        {"", {{"xdg-open", a}}},
        {"firefox", {{"firefox", a}, {"xdg-open", a}}},
        {"firefox --new-window:lynx", {{"firefox", "--new-window", a}, {"lynx", a}, {"xdg-open", a}}},
        {"w3m %s -o x:: ", {{"w3m", a, "-o", "x"}, {"xdg-open", a}}},
        {"open --url=%s 100%%", {{"open", "--url=" + a, "100%"}, {"xdg-open", a}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.browser.value_or("(unset)"));
        EXPECT_EQ(opener_commands(c.browser, a), c.expected);
    }
}

#ifndef _WIN32
TEST(OpenLink, BrowserScriptGetsTheAddressAsOneArgument) {
    TempDir dir;
    const auto record = dir / "record";
    const auto script = dir / "browser.sh";
    put_file(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.string() + ".tmp\"\nmv \"" +
                         record.string() + ".tmp\" \"" + record.string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EnvVar browser("BROWSER", script.string());
    // Characters a shell would act on must reach the browser untouched.
    const std::string address = "https://example.org/k?a=1&b=$(touch%20x);c=`id`|d";
    ASSERT_EQ(open_link(address), OpenLinkOutcome::Opened);
    EXPECT_EQ(wait_for_file(record), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(OpenLink, MissingOpenerIsReported) {
    TempDir empty;
    EnvVar browser("BROWSER", std::string("no-such-browser-program"));
    EnvVar path("PATH", empty.path().string());
    EXPECT_EQ(open_link("https://example.org"), OpenLinkOutcome::NoOpener);
}

TEST(OpenLink, RefusedAddressStartsNothing) {
    TempDir dir;
    const auto script = dir / "browser.sh";
    put_file(script, "#!/bin/sh\ntouch \"" + (dir / "started").string() + "\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    EnvVar browser("BROWSER", script.string());
    EXPECT_EQ(open_link("--version"), OpenLinkOutcome::RefusedAddress);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(std::filesystem::exists(dir / "started"));
}
#endif

}  // namespace kalvo::test
