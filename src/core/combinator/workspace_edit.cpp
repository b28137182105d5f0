// Structural workspace edits carried out after the editors' lists are drawn.
#include "core/combinator/workspace_edit.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace kalvo {

// Patterns refer to groups by position, so each edit here keeps those indices in step with the
// group list.
std::string default_group_name(std::size_t one_based_number) {
    return "그룹 " + std::to_string(one_based_number);
}

void add_group(Workspace& ws) {
    std::size_t index = ws.groups.size();
    ws.groups.push_back({default_group_name(index + 1), {}});
    // Only the first pattern gains the new group; `index`, taken before the push, is its position.
    if (!ws.patterns.empty()) ws.patterns.edit().front().push_back(index);
}

void remove_group(Workspace& ws, std::size_t r) {
    if (r >= ws.groups.size()) return;
    ws.groups.erase(ws.groups.begin() + static_cast<std::ptrdiff_t>(r));
    std::vector<Pattern>& patterns = ws.patterns.edit();
    for (Pattern& pattern : patterns) {
        Pattern kept;
        kept.reserve(pattern.size());
        // Later groups moved down one: removing group 1 turns {0, 1, 2} into {0, 1}.
        for (std::size_t g : pattern)
            if (g != r) kept.push_back(g > r ? g - 1 : g);
        pattern = std::move(kept);
    }
    // Patterns that were already empty go too.
    std::erase_if(patterns, [](const Pattern& p) { return p.empty(); });
    if (patterns.empty()) patterns.push_back({0});
}

void add_pattern(Workspace& ws) {
    // With three groups this gives {0, 1, 2}.
    Pattern all(ws.groups.size());
    for (std::size_t i = 0; i < all.size(); ++i) all.set(i, i);
    ws.patterns.push_back(std::move(all));
}

}  // namespace kalvo
