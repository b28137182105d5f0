// Files dropped onto the window: the shell queues them, the group card
// marks the group each one fell on, and the shell then reads them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kalvo {

// A file dropped onto the window, waiting for the next frame: the point is
// in window points; the group card marks the group whose keyword area lies
// under it.
struct FileDrop {
    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    std::optional<std::size_t> target_group;
};

}  // namespace kalvo
