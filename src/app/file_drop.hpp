// Files dropped onto the window. A drop is queued with the point it landed
// on; the next frame's group card marks the keyword area under it, and
// after drawing each drop is carried out: a .json file loads as a workspace
// wherever it lands, a .csv, .tsv or .xlsx table is read and offered for
// splitting into groups (from the group it landed on, else the first), a
// text file on a keyword area appends its lines to that group, anything
// else is reported naming the file.
#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <string>

#include "app/combinator_app.hpp"

namespace kalvo {

void queue_file_drop(CombinatorApp& app, std::string path, float x, float y);

// SDL_DROPFILE: queues the file at the pointer's place in `window` (the
// drag source holds the pointer during a drop, so the window saw no
// motion). Frees the event's text. Takes the other drop events too (dragged
// text is not accepted); false for any other event.
bool take_drop_event(CombinatorApp& app, const SDL_Event& event, SDL_Window* window);

// Carries out and clears the queued drops; after the main view was drawn.
void apply_file_drops(CombinatorApp& app);

// The group text with the dropped text's lines added at its end.
void append_keyword_lines(std::string& group_text, std::string_view dropped);

}  // namespace kalvo
