// A scripted file dialog and an in-memory clipboard for the tests of the
// user's file and clipboard operations, plus a private data folder so the
// settings file those operations write stays inside the test.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../core/test_settings_temp_dir.hpp"
#include "app/combinator_app.hpp"
#include "platform/clipboard.hpp"
#include "platform/file_dialog.hpp"

namespace kalvo::test {

class ScriptedDialogs : public FileDialogs {
public:
    std::vector<FileDialogRequest> requests;
    std::deque<DialogOutcome> answers;  // none left: cancelled
    std::function<void()> while_open;   // what happens while the user looks at the dialog

    DialogOutcome show(const FileDialogRequest& request) override {
        requests.push_back(request);
        if (while_open) while_open();
        if (answers.empty()) return {DialogOutcome::Kind::Cancelled, {}, {}};
        DialogOutcome answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void choose(const std::filesystem::path& path) { answers.push_back({DialogOutcome::Kind::Chosen, path, {}}); }
};

class MemoryClipboard : public Clipboard {
public:
    std::string text;
    std::string failure;  // non-empty: every copy fails with it
    int copies = 0;
    std::size_t largest_block = 0;  // of a text given in blocks

    std::string set_text(TextBlocks& copied) override {
        ++copies;
        if (!failure.empty()) return failure;
        text.clear();
        for (std::string_view block = copied.next(); !block.empty(); block = copied.next()) {
            largest_block = std::max(largest_block, block.size());
            text.append(block);
        }
        return {};
    }
    std::string set_text(std::string_view copied) override {
        ++copies;
        if (!failure.empty()) return failure;
        text = copied;
        return {};
    }
    std::optional<std::string> get_text() override { return text; }
};

// An app wired to the fakes, with its data folder in a temporary folder.
struct DesktopFixture {
    TempDir data;
    EnvVar config_home{"XDG_CONFIG_HOME", data.path().string()};
    ScriptedDialogs dialogs;
    MemoryClipboard clipboard;
    CombinatorApp app;

    DesktopFixture() {
        app.desktop.dialogs = &dialogs;
        app.desktop.clipboard = &clipboard;
        app.desktop.worker_clipboard = &clipboard;
        app.workspace.groups = {{"그룹 1", "a\nb"}, {"그룹 2", "x\ny"}};
        app.workspace.patterns = {{0, 1}};
        app.workspace.options.separator = " ";
    }
    std::string toast() const { return app.status_message.value_or(""); }
    std::filesystem::path settings_file() const { return data.path() / "KalvoKeywordCombinator" / "settings.json"; }
};

inline std::string read_bytes(const std::filesystem::path& path) { return file_bytes(path); }

}  // namespace kalvo::test
