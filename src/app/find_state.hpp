// Find in results: the find field's state and the search behind it. The
// matches belong to the result list they were searched in, named by its
// key; a list that changed (a new run, a reset) is searched again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/combinator/background_search.hpp"
#include "core/combinator/result_search.hpp"

namespace kalvo {

// Tells one result list from the next: every run measures its own
// duration, so a new list differs in it even when it holds as many bytes
// (the same entries in another order, say); a reset empties the list.
struct ResultListKey {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    double elapsed_ms = 0.0;
    bool operator==(const ResultListKey&) const = default;
};

struct FindState {
    bool open = false;               // the find row is shown above the results box
    bool focus_field = false;        // give the field the keyboard in the next frame
    std::string query;               // as typed
    std::string searched;            // the text `matches` were found for
    ResultListKey searched_in;       // the list they were found in
    MatchSet matches;
    std::optional<std::uint64_t> current;  // entry of the current match
    bool reveal = false;             // scroll the current match into view in the next frame
    std::uint64_t first_visible = 0; // the results box's top entry in the last frame
    std::unique_ptr<BackgroundSearch> job;  // made at the first search
};

}  // namespace kalvo
