// Shared set-up of the run row and results card tests: a workspace of two
// tiny groups (a, b) x (x, y), the three drawing routines in one window
// covering the display, and a captured clipboard.
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>

#include <utility>

#include "app/perform_action.hpp"
#include "app/combinator_app.hpp"
#include "platform/clipboard.hpp"
#include "ui/main_view/results_card.hpp"
#include "ui/main_view/run_row.hpp"
#include "ui/ui_text.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {

// The clipboard copies reach: a string of the test's.
class StringClipboard : public Clipboard {
public:
    explicit StringClipboard(std::string& into) : into_(into) {}
    using Clipboard::set_text;
    std::string set_text(std::string_view text) override {
        into_ = text;
        return {};
    }
    std::optional<std::string> get_text() override { return into_; }

private:
    std::string& into_;
};

class ResultsCardTest : public ::testing::Test {
protected:
    ResultsCardTest() {
        app.workspace.groups = {{"그룹 1", "a\nb"}, {"그룹 2", "x\ny"}};
        app.workspace.patterns = {{0, 1}};
        app.workspace.options.dedup_enabled = false;
        app.settings.default_group_count = 3;
        ui.io().SetClipboardTextFn = [](void* user, const char* text) { *static_cast<std::string*>(user) = text; };
        ui.io().ClipboardUserData = &clipboard;
        app.desktop.clipboard = &string_clipboard;
        ui.set_draw([this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ui.io().DisplaySize);
            ImGui::Begin("results", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ui::draw_run_row(app, app.theme, budget);
            ui::draw_results_header(app, app.theme);
            ui::draw_results_box(app, app.theme);
            ImGui::End();
            // What the shell does after drawing: the buttons' requests.
            carry_out_requests(app);
        });
        ui.step(2);
    }

    // Clicks the run button and waits for the run's list: on a busy
    // machine a run of four entries may still take longer than a frame.
    void run_and_wait() {
        ui.click(ui::text::kRunButton);
        if (app.run_job) app.run_job->wait_for(std::chrono::seconds(30));
        ui.step(2);
    }

    // Any label of the last frame ending in "ms" is the duration label.
    bool duration_shown() const {
        for (const auto& w : ui.log().items)
            if (w.label.size() > 2 && w.label.ends_with("ms") && w.label.find_first_of("0123456789") == 0) return true;
        return false;
    }

    UiHarness ui;
    CombinatorApp app;
    std::uint64_t budget = std::numeric_limits<std::uint64_t>::max();
    std::string clipboard;
    StringClipboard string_clipboard{clipboard};
};

}  // namespace kalvo::test
