// Finding and applying splices.
#include "core/editing/text_splice.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace kalvo {

namespace {

// Bytes the two texts share at their ends, at most `limit`. Whole blocks
// are compared with memcmp first: a typing burst in a list of half a
// million lines is closed within a frame.
std::size_t common_tail(std::string_view a, std::string_view b, std::size_t limit) {
    constexpr std::size_t kBlock = 4096;
    std::size_t tail = 0;
    while (limit - tail >= kBlock &&
           std::memcmp(a.data() + a.size() - tail - kBlock, b.data() + b.size() - tail - kBlock, kBlock) == 0)
        tail += kBlock;
    while (tail < limit && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    return tail;
}

}  // namespace

TextSplice splice_between(std::string_view before, std::string_view after) {
    const std::size_t limit = std::min(before.size(), after.size());
    const auto first_difference = std::mismatch(before.begin(), before.begin() + limit, after.begin());
    const std::size_t head = static_cast<std::size_t>(first_difference.first - before.begin());
    const std::size_t tail = common_tail(before, after, limit - head);
    TextSplice splice;
    splice.offset = head;
    splice.removed.assign(before.substr(head, before.size() - head - tail));
    splice.inserted.assign(after.substr(head, after.size() - head - tail));
    return splice;
}

void apply_splice(std::string& text, const TextSplice& splice) {
    assert(splice.offset + splice.removed.size() <= text.size());
    text.replace(splice.offset, splice.removed.size(), splice.inserted);
}

void revert_splice(std::string& text, const TextSplice& splice) {
    assert(splice.offset + splice.inserted.size() <= text.size());
    text.replace(splice.offset, splice.inserted.size(), splice.removed);
}

}  // namespace kalvo
