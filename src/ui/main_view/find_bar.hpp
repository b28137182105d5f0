// Find in results: the row above the results box that Ctrl+F opens. It
// holds the find field, where the user is among the matches ("3 / 1,204"),
// previous / next and close. Enter and Shift+Enter in the field move to the
// next and previous match (wrapping around) and scroll to it; Escape closes
// the row. Big lists are searched on a worker while the row shows progress.
#pragma once

#include <chrono>

#include "app/combinator_app.hpp"
#include "ui/main_view/result_view.hpp"

namespace kalvo::ui {

// How long a frame waits for a search it started: most lists are searched
// within that frame.
inline constexpr std::chrono::milliseconds kSearchFrameWait{8};

// Draws the row when it is open and keeps its search up to date with the
// query and the shown list.
void draw_find_bar(CombinatorApp& app, const ThemePalette& theme,
                   std::chrono::milliseconds wait = kSearchFrameWait);

// What the results box marks for the find row in this frame; consumes a
// pending scroll to the current match.
ResultHighlight find_highlight(CombinatorApp& app);

// The key of the list shown now.
ResultListKey key_of(const CombinatorApp& app);

}  // namespace kalvo::ui
