// A change of one text as the replacement of one byte range: what the undo
// history keeps of a typing burst instead of copies of the whole text, so a
// keyword list of half a million lines costs only the bytes that changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvo {

struct TextSplice {
    std::size_t offset = 0;  // bytes from the start of the text
    std::string removed;     // the bytes there before the change
    std::string inserted;    // the bytes there after it

    bool empty() const { return removed.empty() && inserted.empty(); }
};

// The smallest single range that turns `before` into `after` (their common
// start and end are left out). Byte-wise: applying it restores every byte.
TextSplice splice_between(std::string_view before, std::string_view after);

// `text` as it was before the splice -> after it, and back.
void apply_splice(std::string& text, const TextSplice& splice);
void revert_splice(std::string& text, const TextSplice& splice);

}  // namespace kalvo
