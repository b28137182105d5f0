// Structural edits of the workspace that the editors record while drawing
// and carry out afterwards: adding and removing groups, patterns and slots.
#pragma once

#include <cstddef>

#include "core/combinator/workspace.hpp"

namespace kalvo {

// The name a group made by the program gets: "그룹 {}" with its 1-based number.
std::string default_group_name(std::size_t one_based_number);

// Appends "그룹 {n+1}" and its index to the first pattern only (if any).
void add_group(Workspace& workspace);

// Removes group r: drops r from every pattern, renumbers the indices above
// it, deletes patterns left empty and, if none is left, adds [0].
void remove_group(Workspace& workspace, std::size_t r);

// Appends a pattern naming every group in ascending order.
void add_pattern(Workspace& workspace);

}  // namespace kalvo
