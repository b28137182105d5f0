// Keyword and line counts of the group texts for the editor, which shows
// them every frame. A text is recounted only when its signature changed or
// the editor reported an edit. No copy of any text is kept: a workspace of
// hundreds of megabytes must not be held twice, nor compared in a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/workspace.hpp"
#include "core/text_signature.hpp"

namespace kalvo {

class GroupTextCounts {
public:
    struct Counts {
        std::uint64_t keywords = 0;  // as a run reads them (parse_keywords)
        std::size_t lines = 1;       // line feeds + 1
    };

    // The counts of `text`, the text of the group at `index`.
    const Counts& of(std::size_t index, std::string_view text);
    // The group's text was edited in place: it is recounted at the next of().
    void edited(std::size_t index);
    // The keyword count of every group, in order.
    std::vector<std::uint64_t> keyword_counts(const std::vector<GroupData>& groups);

private:
    struct Entry {
        TextSignature counted;
        Counts counts;
    };
    std::vector<Entry> entries_;
};

}  // namespace kalvo
