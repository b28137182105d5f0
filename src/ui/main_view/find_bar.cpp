// The find row and the search it keeps current.
#include "ui/main_view/find_bar.hpp"

#include <algorithm>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "core/combinator/engine.hpp"
#include "core/text_template.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/text_field.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

// Keeps one search in step with the query and the shown results and lets the user walk through its
// matches. In a frame, draw_find_bar reads the keys, draws the field, updates the search and only
// then applies Enter or the buttons. find_highlight turns the outcome into marks and a one-time
// scroll request. All of them share app.find, whose matches count only while the query and list
// key stored with them equal the present ones.
constexpr float kFieldWidth = 220.0f;
constexpr float kLabelSize = 12.0f;
constexpr const char* kFieldId = "##find_field";

bool searched_now(const CombinatorApp& app) {
    const FindState& find = app.find;
    return find.searched == find.query && find.searched_in == key_of(app);
}

// Takes a finished search's matches and makes the first match at or below
// the top of the box the current one.
void take_finished(CombinatorApp& app, std::chrono::milliseconds wait) {
    FindState& find = app.find;
    if (!find.job || find.job->wait_for(wait) != BackgroundSearch::State::Finished) return;
    find.searched = find.job->needle();
    find.matches = find.job->take();
    // The key is taken when the matches are collected, not when the search began, which relies on
    // the list staying unchanged while a search runs.
    find.searched_in = key_of(app);
    find.current.reset();
    if (auto first = find.matches.next_from(find.first_visible)) {
        find.current = *first;
        find.reveal = true;
    }
}

// Starts a search when the query or the shown list changed.
void keep_current(CombinatorApp& app, std::chrono::milliseconds wait) {
    FindState& find = app.find;
    // Collects without waiting a search that ended since the last frame, so the checks below see
    // its result and don't start it again.
    take_finished(app, std::chrono::milliseconds{0});
    const bool running = find.job && find.job->busy();
    if (running && find.job->needle() == find.query) return;
    if (!running && searched_now(app)) return;
    // Nothing to search: the empty result is recorded as the answer for this query and list, so
    // later frames return early above.
    if (find.query.empty() || app.results.empty()) {
        if (find.job) find.job->stop();
        find.matches.reset(0);
        find.matches.finish();
        find.searched = find.query;
        find.searched_in = key_of(app);
        find.current.reset();
        return;
    }
    // The list may not change under a search: a run that finishes
    // meanwhile waits for it (results_in_use).
    if (!find.job) find.job = std::make_unique<BackgroundSearch>();
    find.job->start(app.results, find.query);
    // A short search finishes within this wait and shows its matches in the same frame; a longer
    // one is picked up by a later call.
    take_finished(app, wait);
}

void step(CombinatorApp& app, bool forward) {
    FindState& find = app.find;
    if (!searched_now(app) || find.matches.count() == 0) return;
    const std::size_t n = find.matches.entries();
    std::optional<std::size_t> to;
    // Without a current match, both directions start from the top of the visible part. Otherwise
    // the start wraps: with 5 entries, forward from 4 starts at 0 and back from 0 starts at 4.
    if (!find.current) to = find.matches.next_from(find.first_visible);
    else if (forward) to = find.matches.next_from(*find.current + 1 < n ? *find.current + 1 : 0);
    else to = find.matches.previous_from(*find.current > 0 ? *find.current - 1 : n - 1);
    if (to) {
        find.current = *to;
        find.reveal = true;
    }
}

std::string position_text(const CombinatorApp& app) {
    const FindState& find = app.find;
    if (find.job && find.job->busy()) {
        // At least 1, so that a total of zero can't cause a division by zero.
        const std::uint64_t total = std::max<std::uint64_t>(1, find.job->total());
        const auto percent = std::min<std::uint64_t>(100, find.job->searched() * 100 / total);
        return fill_template(text::kFindSearching, {std::to_string(percent)});
    }
    if (find.query.empty()) return {};
    if (find.matches.count() == 0) return std::string(text::kFindNone);
    // The rank counts from zero, so rank 2 shows as 3; 0 means that no match is current.
    const std::uint64_t at = find.current ? find.matches.rank(*find.current) + 1 : 0;
    return fill_template(text::kFindPosition, {format_with_commas(at), format_with_commas(find.matches.count())});
}

void close(CombinatorApp& app) {
    FindState& find = app.find;
    find.open = false;
    if (find.job) find.job->stop();
    // Query and searched text are both emptied, so they stay equal and no old match survives into
    // the next opening.
    find.query.clear();
    find.searched.clear();
    find.matches.reset(0);
    find.matches.finish();
    find.current.reset();
}

}  // namespace

ResultListKey key_of(const CombinatorApp& app) {
    // Two sizes and the run time stand in for the list's content, which makes the check cheap
    // enough for every frame.
    return {app.results.size(), app.results.byte_size(), app.elapsed_ms};
}

void draw_find_bar(CombinatorApp& app, const ThemePalette& theme, std::chrono::milliseconds wait) {
    FindState& find = app.find;
    if (!find.open) return;
    // Enter and Escape while the field has the keyboard: read before the
    // field, which gives the keyboard up on Enter and hides Escape.
    ImGui::PushID("##find_row");
    // The ID depends on the ID stack, so it has to be computed under the same pushed ID as the
    // field below.
    const ImGuiID field_id = ImGui::GetID(kFieldId);
    ImGui::PopID();
    const ImGuiIO& io = ImGui::GetIO();
    const bool field_active = ImGui::GetActiveID() == field_id;
    const bool enter = field_active && !io.KeyCtrl &&
                       (ImGui::IsKeyPressedMap(ImGuiKey_Enter, true) || ImGui::IsKeyPressedMap(ImGuiKey_KeyPadEnter, true));
    if (field_active && ImGui::IsKeyPressedMap(ImGuiKey_Escape, false)) {
        close(app);
        return;
    }

    ImGui::PushID("##find_row");
    const float field_h = ImGui::GetFrameHeight();
    CentredRow row(field_h);
    row.item(field_h);
    if (find.focus_field) {
        ImGui::SetKeyboardFocusHere();
        find.focus_field = false;
    }
    const std::string hint(text::kFindHint);
    input_text(kFieldId, find.query, theme, hint.c_str(), kFieldWidth);
    // Runs after the field so that a keystroke is searched in its own frame, and before the step
    // so that Enter acts on the new query's matches. While the search is still running, the step
    // does nothing.
    keep_current(app, wait);
    if (enter) {
        step(app, !io.KeyShift);
        find.focus_field = true;  // the field gave the keyboard up on Enter
    }
    const ButtonLook look = secondary_button_look(theme);
    row.item(styled_button_size(text::kFindPrevious, look).y);
    if (styled_button(text::kFindPrevious, look)) step(app, false);
    row.item(styled_button_size(text::kFindNext, look).y);
    if (styled_button(text::kFindNext, look)) step(app, true);
    // Built after the buttons, so a click shows its new position at once.
    const std::string position = position_text(app);
    if (!position.empty()) {
        row.item(line_height(kLabelSize));
        label(position, kLabelSize, theme.text_secondary);
    }
    const ButtonLook close_look = text_button_look(kLabelSize, theme.text_muted);
    const ImVec2 close_size = styled_button_size(text::kFindClose, close_look);
    row.item_right(close_size.x, close_size.y);
    // No early return here: the row and the pushed ID still have to be ended.
    if (styled_button(text::kFindClose, close_look)) close(app);
    row.end();
    ImGui::PopID();
}

ResultHighlight find_highlight(CombinatorApp& app) {
    FindState& find = app.find;
    ResultHighlight highlight;
    // Leaves without touching the scroll request, which stays pending until the matches are up to
    // date.
    if (!find.open || !searched_now(app) || find.searched.empty()) return highlight;
    highlight.text = find.searched;
    if (find.current && *find.current < app.results.size()) {
        highlight.current = find.current;
        if (find.reveal) highlight.reveal = find.current;
    }
    // Cleared once handed over; otherwise each frame would pull the view back to the match and the
    // user couldn't scroll away.
    find.reveal = false;
    return highlight;
}

}  // namespace kalvo::ui
