// Results to upload-ready files for an ad platform, in two steps so the
// user can read the validation before anything is written:
//   prepare_ad_export  sorts the entries into ad groups and checks them
//                      against the platform's rules;
//   write_ad_export    drops the refused entries (unless kept), splits ad
//                      groups at the platform's cap and writes the layout.
// The window and the command line both go through these two calls, so they
// write the same bytes.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/combinator/result_list.hpp"
#include "core/combinator/workspace.hpp"
#include "core/export/ad_validation.hpp"
#include "core/export/csv_template.hpp"
#include "core/export/export_profile.hpp"

namespace kalvo {

struct AdGroupSpan {
    std::string name;
    std::size_t begin = 0;  // positions in AdExportPlan::order
    std::size_t end = 0;
};

struct AdExportPlan {
    ExportProfile profile;
    std::optional<CsvTemplate> template_file;  // ListLayout::Template
    const ResultList* shown = nullptr;         // the results as shown; outlives the plan
    ResultList regenerated;                    // the same run unsorted, when the shown list is sorted
    bool use_regenerated = false;
    std::vector<std::uint32_t> order;          // entries ad group by ad group
    std::vector<std::uint8_t> rejected;        // per position of `order`
    std::vector<AdGroupSpan> ad_groups;        // before splitting at the cap
    std::vector<std::string> negatives;        // parsed from the profile
    ValidationReport report;

    const ResultList& entries() const { return use_regenerated ? regenerated : *shown; }
};

struct PrepareOutcome {
    std::unique_ptr<AdExportPlan> plan;  // null on failure
    std::string failure;                 // the message for the user
};

// `workspace` is the one whose run gave `results` (its groups, patterns
// and options). `progress` (may be null) counts entries checked.
PrepareOutcome prepare_ad_export(const ResultList& results, const Workspace& workspace, const ExportProfile& profile,
                                 std::atomic<std::uint64_t>* progress = nullptr);

struct AdWriteOutcome {
    bool ok = false;
    std::vector<std::filesystem::path> files;  // in the order written
    std::uint64_t keyword_rows = 0;
    std::uint64_t dropped = 0;                  // refused entries left out
    std::string failure;                        // "파일 저장 실패: {}"
};

// Work units for a progress bar: one per entry checked plus one per entry written.
inline std::uint64_t ad_export_work(std::size_t entries) { return 2 * static_cast<std::uint64_t>(entries); }

// Writes `path` (and any numbered or per-ad-group files beside it).
AdWriteOutcome write_ad_export(const AdExportPlan& plan, const std::filesystem::path& path,
                               std::atomic<std::uint64_t>* progress = nullptr);

// The ad groups after dropping and splitting, as they will be written:
// names ("이름", "이름 2"...) and their entries.
struct AdGroupPart {
    std::string name;
    std::vector<std::uint32_t> entries;
};
std::vector<AdGroupPart> ad_group_parts(const AdExportPlan& plan);

// The path of an ad group's own file: FILE-<name>.csv, with characters no
// file name may hold replaced by "_".
std::filesystem::path ad_group_file_path(const std::filesystem::path& path, std::string_view ad_group);

}  // namespace kalvo
