// Keyword and line counts of the group texts for the editor, which shows
// them every frame, and where each line starts, which the keyword areas
// draw from. A text is recounted only when it differs from the copy counted
// last: comparing it with that copy is a fraction of the cost of counting,
// which a pasted list of half a million lines makes longer than a frame.
// An edit the keyword editor makes is followed in time proportional to the
// lines it touches, never to the whole text (apply).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/text_edit.hpp"
#include "core/combinator/workspace.hpp"

namespace kalvo {

class GroupTextCounts {
public:
    struct Counts {
        std::uint64_t keywords = 0;  // as a run reads them (parse_keywords)
        std::size_t lines = 1;       // line feeds + 1
    };

    // A text counted ahead, on a worker, for a group about to take it whole
    // or at its end (a table split into groups): the copy to keep with it.
    struct CountedText {
        std::string text;
        Counts counts;
        std::vector<std::size_t> starts{0};
    };
    // Any thread: reads nothing but `text`.
    static CountedText count(std::string text);

    // The counts of `text`, the text of the group at `index`.
    const Counts& of(std::size_t index, std::string_view text);
    // The keyword count of every group, in order.
    std::vector<std::uint64_t> keyword_counts(const std::vector<GroupData>& groups);
    // Byte offset of every line's first byte in the text last given to
    // of(index, ...): entry 0 is 0, one more after each line feed.
    const std::vector<std::size_t>& line_starts(std::size_t index) const { return entries_.at(index).starts; }
    // The counts kept for `index`, as of() last gave them or apply() left them.
    const Counts& kept(std::size_t index) const { return entries_.at(index).counts; }
    // Changes each time the text of `index` is counted afresh, that is when
    // it was changed by anything but apply(): a load, a reset, a drop.
    std::uint64_t generation(std::size_t index) const { return entries_.at(index).generation; }
    // Follows `edit`, just applied to the text last given for `index`,
    // which must be unchanged otherwise.
    void apply(std::size_t index, const TextEdit& edit);
    // Group `index`'s text is now `text`, which is `counted.text` itself or
    // the text counted last followed by it (directly or after one line
    // feed): the counts made ahead are taken instead of a pass over the
    // text. Anything else is left for of() to count.
    void adopt(std::size_t index, std::string_view text, CountedText counted);

private:
    struct Entry {
        std::string text;
        Counts counts;
        std::vector<std::size_t> starts{0};
        std::uint64_t generation = 0;
    };
    std::vector<Entry> entries_;
    std::uint64_t recounts_ = 0;
};

}  // namespace kalvo
