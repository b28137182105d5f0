// The exit hook writes settings.json always and session.json only with
// auto_save, without any window; creation builds the default workspace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_lifecycle.hpp"
#include "app/persistence/settings.hpp"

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
