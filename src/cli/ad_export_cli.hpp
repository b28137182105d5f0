// kalvo-combine's options for ad-platform files (--profile, --campaign,
// --ad-groups, --match, --check ...), kept apart from the tool's own options.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/combinator/result_list.hpp"
#include "core/combinator/workspace.hpp"
#include "core/export/export_profile.hpp"

namespace kalvo::cli {

// The usage lines of these options, for --help.
extern const std::string_view kAdExportSynopsis;
extern const std::string_view kAdExportUsage;

struct AdExportOptions {
    ExportProfile profile;          // Plain unless --profile names a platform
    std::string negatives_file;     // --negatives FILE
    std::string template_columns;   // --template-columns K[,A[,B]]
    bool check = false;
};

enum class OptionParse { NotMine, Taken, Failed };

// Takes the option at args[i] (and its value, advancing i) when it is one
// of these; `error` says why a value is unusable.
OptionParse parse_ad_export_option(std::span<const std::string_view> args, std::size_t& i, AdExportOptions& options,
                                   std::string& error);

// True when the results go to an ad platform's layout or are only checked.
bool ad_export_requested(const AdExportOptions& options);

// Checks, reports on standard error (or prints the summary for --check)
// and writes the files. Returns the exit status.
int run_ad_export(AdExportOptions options, const ResultList& results, const Workspace& workspace,
                  const std::optional<std::string>& output);

}  // namespace kalvo::cli
