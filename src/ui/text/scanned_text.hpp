// A group text the window is about to take whole (a million-row table split
// into groups), looked at ahead on a worker: the characters it holds, each
// once, so the font library notes a few thousand characters instead of
// passing over megabytes on the window's thread; and the copy of the text
// the library keeps to find later changes.
#pragma once

#include <string>

namespace kalvo::ui::text {

struct ScannedText {
    std::string copy;        // the text itself
    std::string characters;  // its distinct non-ASCII characters in UTF-8, each once
};

// Any thread: reads nothing but `text`.
ScannedText scan_text(std::string text);

}  // namespace kalvo::ui::text
