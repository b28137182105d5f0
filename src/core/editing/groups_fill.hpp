// New keyword lines for several groups at once, groups added as needed: what
// a spreadsheet table split into columns gives the edit layer to carry out
// as one step.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kalvo {

struct GroupFill {
    std::string name;   // the group's new name; empty: it keeps its own (a new group gets the default)
    std::string lines;  // keywords, one a line; empty lines appended leave the text as it is
};

struct GroupsFill {
    std::size_t first = 0;   // the group that takes groups[0]; past the last group: a new one
    bool replace = false;    // the lines replace the group's text instead of following it
    std::vector<GroupFill> groups;
};

}  // namespace kalvo
