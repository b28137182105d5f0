// Counting a group text only when it changed.
#include "core/combinator/group_text_counts.hpp"

#include <algorithm>

#include "core/combinator/engine.hpp"

namespace kalvo {

const GroupTextCounts::Counts& GroupTextCounts::of(std::size_t index, std::string_view text) {
    if (index >= entries_.size()) entries_.resize(index + 1);
    Entry& entry = entries_[index];
    const TextSignature now = TextSignature::of(text);
    if (!(entry.counted == now)) {
        entry.counted = now;
        entry.counts.keywords = count_keywords(text);
        entry.counts.lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    }
    return entry.counts;
}

void GroupTextCounts::edited(std::size_t index) {
    if (index < entries_.size()) entries_[index].counted.valid = false;
}

std::vector<std::uint64_t> GroupTextCounts::keyword_counts(const std::vector<GroupData>& groups) {
    std::vector<std::uint64_t> counts;
    counts.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) counts.push_back(of(i, groups[i].text).keywords);
    if (entries_.size() > groups.size()) entries_.resize(groups.size());  // removed groups' entries go
    return counts;
}

}  // namespace kalvo
