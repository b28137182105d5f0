// The exit hook writes settings.json always and session.json only with
// auto_save, without any window; creation builds the default workspace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_lifecycle.hpp"
#include "app/persistence/session.hpp"
#include "app/persistence/settings.hpp"
#ifndef _WIN32
#include <sys/resource.h>

#include <cinttypes>
#include <cstdio>

#include "../core/child_process.hpp"
#include "../core/test_settings_temp_dir.hpp"
#endif

namespace kalvo {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32  // the data folder moves with XDG_CONFIG_HOME on Linux only
// A fresh XDG_CONFIG_HOME for one test, restored afterwards.
class TempConfigHome {
public:
    TempConfigHome() {
        std::string pattern = (fs::temp_directory_path() / "kalvo-exit-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    ~TempConfigHome() {
        if (old_) setenv("XDG_CONFIG_HOME", old_->c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path data_folder() const { return root_ / "KalvoKeywordCombinator"; }

private:
    fs::path root_;
    std::optional<std::string> old_;
};

// Bytes of address space the process holds now (VmSize).
std::uint64_t address_space_in_use() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    std::uint64_t kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmSize: %" SCNu64, &kib) == 1) break;
    std::fclose(status);
    return kib * 1024;
}

// In a forked child: a workspace of one group holding `text_bytes` bytes is
// built, then the address space is capped at what the child holds plus
// `headroom` and the exit hook runs. The child's exit status (128 + signal
// when it died).
int exit_hook_under_limit(std::size_t text_bytes, std::uint64_t headroom) {
    return test::Child::fork_function({}, [&] {
               CombinatorApp app;
               build_default_workspace(app);
               app.settings.default_separator = "limited";
               app.workspace.groups[0].text.assign(text_bytes, 'k');
               const std::uint64_t limit = address_space_in_use() + headroom;
               const rlimit cap{limit, limit};
               if (setrlimit(RLIMIT_AS, &cap) != 0) return 3;
               run_exit_hook(app);
               return 0;
           }).wait();
}

// The session is streamed into its file: saving a workspace of 160 MB needs
// no second copy of it, and 64 MiB more than the window holds is enough.
TEST(ExitHook, SavesAHugeWorkspaceWithLittleMemoryToSpare) {
    TempConfigHome home;
    constexpr std::size_t kTextBytes = std::size_t{160} << 20;
    ASSERT_EQ(exit_hook_under_limit(kTextBytes, std::uint64_t{64} << 20), 0);

    CombinatorApp small;
    build_default_workspace(small);
    const std::uint64_t empty_size = write_session_state(small.workspace).size();
    EXPECT_EQ(fs::file_size(home.data_folder() / "session.json"), empty_size + kTextBytes);
    EXPECT_EQ(load_settings().default_separator, "limited");
}

TEST(ExitHook, SessionOnlyWithAutoSaveSettingsAlways) {
    for (bool auto_save : {false, true}) {
        TempConfigHome home;
        CombinatorApp app;
        app.settings.auto_save = auto_save;
        build_default_workspace(app);
        app.workspace.groups[0].text = "a\nb";
        run_exit_hook(app);
        EXPECT_TRUE(fs::exists(home.data_folder() / "settings.json")) << auto_save;
        EXPECT_EQ(fs::exists(home.data_folder() / "session.json"), auto_save);
        EXPECT_EQ(load_settings().auto_save, auto_save);
    }
}
#endif

TEST(DefaultWorkspace, FollowsTheSettings) {
    struct Case { std::uint64_t count; bool dedup, sort; std::size_t pattern_size; };
    const Case cases[] = {{3, true, false, 3}, {0, false, true, 0}, {1, true, true, 1}};
    for (const Case& c : cases) {
        CombinatorApp app;
        app.settings.default_group_count = c.count;
        app.settings.default_separator = "-";
        app.settings.auto_dedup = c.dedup;
        app.settings.auto_sort = c.sort;
        build_default_workspace(app);
        ASSERT_EQ(app.workspace.groups.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(app.workspace.groups[i].name, "그룹 " + std::to_string(i + 1));
            EXPECT_TRUE(app.workspace.groups[i].text.empty());
        }
        ASSERT_EQ(app.workspace.patterns.size(), 1u);  // one pattern, empty when there are no groups
        Pattern all;
        for (std::size_t i = 0; i < c.pattern_size; ++i) all.push_back(i);
        EXPECT_EQ(app.workspace.patterns[0], all);
        EXPECT_EQ(app.workspace.options.separator, "-");
        EXPECT_EQ(app.workspace.options.dedup_enabled, c.dedup);
        EXPECT_EQ(app.workspace.options.sort_enabled, c.sort);
    }
}

}  // namespace
}  // namespace kalvo
