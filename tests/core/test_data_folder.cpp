// The data folder: where the environment puts it, how it is created, and
// the settings and session functions that find their files through it.
#ifndef _WIN32  // XDG folders and file modes: Linux only; see test_platform_windows.cpp
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/persistence/session.hpp"
#include "app/persistence/settings.hpp"
#include "platform/data_folder.hpp"
#include "test_settings_temp_dir.hpp"

using kalvo::test::EnvVar;
using kalvo::test::TempDir;

namespace {

// Looks up the home folder of the real user id, independent of HOME. The record belongs to the C
// library and a later lookup may overwrite it, so the path is copied into a string. A missing
// entry or a null folder gives "".
std::string password_home() {
    struct passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// Returns the permission bits with setuid, setgid and sticky, and masks the file type away. A path
// that cannot be read gives 0, which fails a comparison with 0700 instead of passing unnoticed.
unsigned mode_of(const std::filesystem::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

}  // namespace

TEST(DataFolder, EnvironmentRules) {
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // Without HOME the password database decides; without an entry there,
    // the current folder.
    const std::string passwd_home = password_home();
    // The ".config" level belongs to a home folder only. A password entry of "/root" gives
    // "/root/.config/KalvoKeywordCombinator", while the current folder is used without it.
    const std::string no_home = passwd_home.empty() ? "./KalvoKeywordCombinator"
                                                    : passwd_home + "/.config/KalvoKeywordCombinator";
    const Case cases[] = {
        {"absolute XDG_CONFIG_HOME", "/x/cfg", "/h", "/x/cfg/KalvoKeywordCombinator"},
        {"XDG_CONFIG_HOME unset", std::nullopt, "/h", "/h/.config/KalvoKeywordCombinator"},
        {"XDG_CONFIG_HOME empty", "", "/h", "/h/.config/KalvoKeywordCombinator"},
        {"XDG_CONFIG_HOME relative", "cfg", "/h", "/h/.config/KalvoKeywordCombinator"},
        {"no HOME: password database", std::nullopt, std::nullopt, no_home},
        {"empty HOME: password database", std::nullopt, "", no_home},
    };
    for (const auto& c : cases) {
        // Both variables are set for every case, even to "unset", so the values of the account
        // running the tests cannot decide the result.
        EnvVar xdg("XDG_CONFIG_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(kalvo::data_folder_path(), std::filesystem::path(c.expected)) << c.what;
    }
}

TEST(DataFolder, CreatesTheFolderAndMissingParentsOwnerOnly) {
    TempDir dir;
    // This has to be unset, because an absolute XDG_CONFIG_HOME would win over the HOME set on the
    // next line.
    EnvVar xdg("XDG_CONFIG_HOME", std::nullopt);
    // The "home" folder does not exist yet inside the temporary one, so three levels have to be
    // created. Their modes are checked one by one below, as a parent made with default permissions
    // would be easy to miss.
    EnvVar home("HOME", (dir / "home").string());
    std::filesystem::path folder = kalvo::data_folder();
    EXPECT_EQ(folder, dir / "home" / ".config" / "KalvoKeywordCombinator");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(mode_of(folder), 0700u);
    EXPECT_EQ(mode_of(dir / "home" / ".config"), 0700u);
    EXPECT_EQ(mode_of(dir / "home"), 0700u);
    // Computed anew: a changed environment moves it at once.
    EnvVar xdg2("XDG_CONFIG_HOME", (dir / "other").string());
    EXPECT_EQ(kalvo::data_folder(), dir / "other" / "KalvoKeywordCombinator");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "other" / "KalvoKeywordCombinator"));
}

TEST(DataFolder, SettingsAndSessionLiveThere) {
    TempDir dir;
    EnvVar xdg("XDG_CONFIG_HOME", dir.path().string());
    std::filesystem::path folder = dir / "KalvoKeywordCombinator";

    EXPECT_EQ(kalvo::load_settings(), kalvo::AppSettings{});
    EXPECT_TRUE(std::filesystem::is_directory(folder));  // reading creates the folder
    kalvo::AppSettings settings;
    settings.auto_sort = true;
    kalvo::save_settings(settings);
    // Comparing the raw bytes pins the file name and the exact text written. The load that follows
    // could not tell a wrong file name from a right one if both functions shared the mistake.
    EXPECT_EQ(kalvo::test::file_bytes(folder / "settings.json"), kalvo::write_settings_text(settings));
    EXPECT_EQ(kalvo::load_settings(), settings);

    kalvo::Workspace ws;
    ws.groups = {{"그룹 1", "a"}};
    ws.patterns = {{0}};
    kalvo::save_session(ws);
    kalvo::Workspace restored;
    EXPECT_TRUE(kalvo::restore_session(restored));
    // The session state is compared rather than the two workspaces themselves, since that state is
    // what a session carries over.
    EXPECT_EQ(kalvo::session_state_of(restored), kalvo::session_state_of(ws));
}

TEST(DataFolder, AFolderThatCannotBeCreatedGivesDefaultsAndSilentWrites) {
    TempDir dir;
    kalvo::test::put_file(dir / "blocker", "x");
    // The configuration folder is a regular file here, so creating anything below it fails even
    // for root, which a folder with its write permission removed would not guarantee.
    EnvVar xdg("XDG_CONFIG_HOME", (dir / "blocker").string());
    EXPECT_EQ(kalvo::load_settings(), kalvo::AppSettings{});
    // Nothing is returned to check. The expectation is that neither this save nor the session save
    // below throws, since an escaping exception would fail the test.
    kalvo::save_settings(kalvo::AppSettings{});
    kalvo::Workspace ws;
    ws.groups = {{"a", "a"}};
    kalvo::save_session(ws);
    kalvo::Workspace untouched;
    EXPECT_FALSE(kalvo::restore_session(untouched));
    EXPECT_EQ(kalvo::test::file_bytes(dir / "blocker"), "x");
}
#endif
