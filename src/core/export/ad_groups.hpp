// Sorting result entries into ad groups. A result list holds only texts, so
// the entries are matched against the workspace's combinations, generated
// again in the run's order: each entry then knows its pattern and the
// keyword each group gave it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/combinator/result_list.hpp"
#include "core/combinator/workspace.hpp"
#include "core/export/export_profile.hpp"

namespace kalvo {

struct AdGroupAssignment {
    std::vector<std::string> names;       // ad groups in order of first use
    std::vector<std::uint32_t> of_entry;  // ad group of each entry
};

// The name of a pattern's ad group: its groups' shown names joined by "+".
std::string pattern_ad_group_name(const std::vector<GroupData>& groups, const Pattern& pattern);
// A group's name as the editor shows it: its name, or "그룹 N" when empty.
std::string shown_group_name(const std::vector<GroupData>& groups, std::size_t index);

// Ad groups for `entries`, which must be in the order `workspace` generates
// them (its run with sorting off: de-duplicated and filtered entries left
// out). Nothing when the list is not such a run of the workspace (the
// workspace changed since), or holds 2^32 entries or more.
std::optional<AdGroupAssignment> assign_ad_groups(const Workspace& workspace, const ResultList& entries,
                                                  const ExportProfile& profile);

}  // namespace kalvo
