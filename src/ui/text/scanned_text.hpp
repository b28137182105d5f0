// A group text the window is about to take whole (a million-row table split
// into groups), looked at ahead on a worker: the characters it holds, each
// once, so the font library notes a few thousand characters instead of
// passing over megabytes on the window's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo::ui::text {

struct ScannedText {
    std::size_t size = 0;    // of the text, in bytes
    std::uint64_t hash = 0;  // of the text (text_hash), to check it is the one taken
    std::string characters;  // its distinct non-ASCII characters in UTF-8, each once
};

// Any thread: reads nothing but `text`.
ScannedText scan_text(std::string_view text);

}  // namespace kalvo::ui::text
