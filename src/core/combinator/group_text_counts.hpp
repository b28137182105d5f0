// Keyword and line counts of the group texts for the editor, which shows
// them every frame. A text is recounted only when it differs from the copy
// counted last: comparing it with that copy is a fraction of the cost of
// counting, which a pasted list of half a million lines makes longer than
// a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/workspace.hpp"

namespace kalvo {

class GroupTextCounts {
public:
    struct Counts {
        std::uint64_t keywords = 0;  // as a run reads them (parse_keywords)
        std::size_t lines = 1;       // line feeds + 1
    };

    // The counts of `text`, the text of the group at `index`.
    const Counts& of(std::size_t index, std::string_view text);
    // The keyword count of every group, in order.
    std::vector<std::uint64_t> keyword_counts(const std::vector<GroupData>& groups);

private:
    struct Entry {
        std::string text;
        Counts counts;
    };
    std::vector<Entry> entries_;
};

}  // namespace kalvo
