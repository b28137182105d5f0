// Ad-platform files from the command line: the same preparation and writers
// as the window, so both produce the same bytes.
#include "cli/ad_export_cli.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "core/combinator/engine.hpp"
#include "core/export/ad_export.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo::cli {

// The header's extern declaration gives this constant and the next external linkage; a const at
// namespace scope would otherwise be private to this source file.
const std::string_view kAdExportSynopsis =
    "                     [--profile plain|naver|google-ads|kakao|microsoft] [--campaign NAME]\n"
    "                     [--ad-groups pattern|group:N|single:NAME] [--match TYPE[,TYPE...]]\n"
    "                     [--negatives FILE] [--negative-match TYPE] [--negative-level ad-group|campaign]\n"
    "                     [--bid VALUE] [--final-url URL] [--layout column|per-ad-group]\n"
    "                     [--template FILE] [--template-columns K[,A[,B]]] [--keep-invalid] [--check]\n";

// The defaults and accepted names below are plain text with no tie to the parser, so a change to
// an option's values or default has to be repeated here.
const std::string_view kAdExportUsage =
    "Ad platforms (files need --output; split files are written beside it as FILE-2.csv ...):\n"
    "  --profile NAME         plain (the result file above, default), naver, google-ads, kakao, microsoft\n"
    "  --campaign NAME        campaign name (default 캠페인 1)\n"
    "  --ad-groups HOW        pattern: one per pattern (default); group:N: one per keyword of group N;\n"
    "                         single:NAME: one named ad group\n"
    "  --match TYPES          match types to write, of exact, phrase, broad (default exact)\n"
    "  --negatives FILE       negative keywords, one per line\n"
    "  --negative-match TYPE  match type of the negatives (default exact)\n"
    "  --negative-level LEVEL ad-group or campaign (default campaign)\n"
    "  --bid VALUE            Max CPC / bid written with every keyword\n"
    "  --final-url URL        Final URL column (google-ads)\n"
    "  --layout LAYOUT        naver and kakao: column (one file with an ad-group column, default)\n"
    "                         or per-ad-group (one file per ad group, FILE-NAME.csv)\n"
    "  --template FILE        naver and kakao: fill this CSV template from the platform instead\n"
    "  --template-columns K[,A[,B]]  the template's keyword, ad-group and bid columns (1 = first)\n"
    "  --keep-invalid         keep the keywords the platform would refuse (dropped by default)\n"
    "  --check                print the validation summary only; exit 1 when any keyword would be refused\n";

namespace {

// The whole text has to be one decimal number: "12" gives 12, while "", "-1", "3x" and a value too
// large for size_t all give nullopt. The end check is what catches "3x", since from_chars stops at
// the x without an error.
std::optional<std::size_t> parse_number(std::string_view text) {
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The pieces are views into `text`, so they must not outlive it. Empty pieces are kept: "1,,3"
// gives "1", "" and "3", "a," gives "a" and "", and an empty text gives one empty piece, so the
// result has at least one element.
std::vector<std::string_view> split_commas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// Each branch changes `p` only once its value is accepted, so a refused value leaves the profile
// as it was.
bool parse_ad_groups(std::string_view v, ExportProfile& p) {
    if (v == "pattern") {
        p.ad_group_mode = AdGroupMode::Pattern;
        return true;
    }
    if (v.starts_with("group:")) {
        auto n = parse_number(v.substr(6));
        // Zero is refused because the index stored below is one less and would wrap around.
        // "group:2" stores index 1; whether that group exists is not checked here.
        if (!n || *n == 0) return false;
        p.ad_group_mode = AdGroupMode::GroupKeyword;
        p.ad_group_group = *n - 1;
        return true;
    }
    // The prefix is 7 characters long, so a bare "single:" falls through to the refusal instead of
    // giving an ad group without a name.
    if (v.starts_with("single:") && v.size() > 7) {
        p.ad_group_mode = AdGroupMode::Single;
        p.single_ad_group = std::string(v.substr(7));
        return true;
    }
    return false;
}

// "1,2,3" or "1,,3": template columns, 1-based on the command line.
bool parse_template_columns(std::string_view v, TemplateChoice& choice) {
    const auto parts = split_commas(v);
    if (parts.empty() || parts.size() > 3) return false;
    std::optional<std::size_t> columns[3];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // An empty later piece means the column is not used: "1,,3" ends as 0, none, 2. An empty
        // first piece goes on to parse_number and is refused, as the keyword column is required.
        if (parts[i].empty() && i > 0) continue;
        auto n = parse_number(parts[i]);
        if (!n || *n == 0) return false;
        columns[i] = *n - 1;
    }
    // The choice is written only after every piece has passed. The first column can be
    // dereferenced because the loop either set it or returned. With "2" alone the other two become
    // none, clearing what an earlier --template-columns chose.
    choice.keyword_column = *columns[0];
    choice.ad_group_column = columns[1];
    choice.bid_column = columns[2];
    return true;
}

// Prints one line for each rule with a nonzero tally. `kept` changes only the wording; the plan
// was already prepared with the same setting.
void print_report(std::FILE* out, const ValidationReport& report, const ExportProfile& profile, bool kept) {
    for (std::size_t r = 0; r < kAdRuleCount; ++r) {
        const RuleTally& tally = report.rules[r];
        if (tally.count == 0) continue;
        const AdRule rule = static_cast<AdRule>(r);
        // A rule that does not reject is reported as "warned" whatever `kept` says; a rejecting
        // one reads "kept" under --keep-invalid and "dropped" otherwise.
        const char* verb = !rule_rejects(rule) ? "warned" : kept ? "kept" : "dropped";
        std::string examples;
        for (const auto& e : tally.examples) examples += (examples.empty() ? "" : ", ") + e;
        std::fprintf(out, "kalvo-combine: %s %s keywords %s (e.g. %s)\n", verb, format_with_commas(tally.count).c_str(),
                     rule_cli_text(rule, profile).c_str(), examples.c_str());
    }
}

}  // namespace

// Results go straight into `options`, so when an option is repeated the later value replaces the
// earlier one. `i` moves only for an option that takes a value, and then ends on that value,
// leaving the caller to step past it.
OptionParse parse_ad_export_option(std::span<const std::string_view> args, std::size_t& i, AdExportOptions& options,
                                   std::string& error) {
    const std::string_view arg = args[i];
    ExportProfile& p = options.profile;
    if (arg == "--keep-invalid") {
        p.keep_invalid = true;
        return OptionParse::Taken;
    }
    if (arg == "--check") {
        options.check = true;
        return OptionParse::Taken;
    }
    // An option that takes a value needs both an entry here and a branch below. With the entry
    // alone its value would be consumed and ignored; with the branch alone the option would come
    // back as NotMine.
    constexpr std::string_view kWithValue[] = {
        "--profile", "--campaign", "--ad-groups", "--match", "--negatives", "--negative-match", "--negative-level",
        "--bid", "--final-url", "--layout", "--template", "--template-columns"};
    if (std::find(std::begin(kWithValue), std::end(kWithValue), arg) == std::end(kWithValue))
        return OptionParse::NotMine;
    if (i + 1 >= args.size()) {
        error = "option " + std::string(arg) + " needs a value";
        return OptionParse::Failed;
    }
    // The next argument is taken as the value even when it starts with dashes, so "--campaign
    // --check" names the campaign "--check".
    const std::string_view v = args[++i];
    // Builds the message and returns Failed, so a branch can refuse in one statement, for example:
    // option --layout takes column or per-ad-group, not 'rows'.
    const auto refuse = [&](std::string_view takes) {
        error = "option " + std::string(arg) + " takes " + std::string(takes) + ", not '" + std::string(v) + "'";
        return OptionParse::Failed;
    };
    if (arg == "--profile") {
        AdPlatform platform;
        if (!platform_from_cli_name(v, platform)) return refuse("plain, naver, google-ads, kakao or microsoft");
        // The platform's defaults replace the whole profile, then the fields other options can set
        // are copied back. A new option stored in the profile needs its own copy line here, or it
        // would be lost when given before --profile.
        ExportProfile fresh = default_profile(platform);
        // Options given before --profile stay.
        fresh.campaign = p.campaign;
        fresh.ad_group_mode = p.ad_group_mode;
        fresh.ad_group_group = p.ad_group_group;
        fresh.single_ad_group = p.single_ad_group;
        fresh.match_types = p.match_types;
        fresh.negative_match = p.negative_match;
        fresh.negative_level = p.negative_level;
        fresh.bid = p.bid;
        fresh.final_url = p.final_url;
        fresh.keep_invalid = p.keep_invalid;
        fresh.list_layout = p.list_layout;
        fresh.template_choice = p.template_choice;
        p = fresh;
    } else if (arg == "--campaign") {
        p.campaign = std::string(v);
    } else if (arg == "--ad-groups") {
        if (!parse_ad_groups(v, p)) return refuse("pattern, group:N (N from 1) or single:NAME");
    } else if (arg == "--match") {
        // Starts with no type chosen, so "--match phrase" replaces the default exact instead of
        // adding to it. Naming a type twice has no further effect, and a bad name returns before
        // the profile is touched.
        std::array<bool, kMatchTypeCount> chosen{};
        for (std::string_view name : split_commas(v)) {
            MatchType type;
            if (!match_type_from_name(name, type)) return refuse("exact, phrase and broad, separated by commas");
            chosen[static_cast<std::size_t>(type)] = true;
        }
        p.match_types = chosen;
    } else if (arg == "--negatives") {
        options.negatives_file = std::string(v);
    } else if (arg == "--negative-match") {
        if (!match_type_from_name(v, p.negative_match)) return refuse("exact, phrase or broad");
    } else if (arg == "--negative-level") {
        if (v == "ad-group") p.negative_level = NegativeLevel::AdGroup;
        else if (v == "campaign") p.negative_level = NegativeLevel::Campaign;
        else return refuse("ad-group or campaign");
    } else if (arg == "--bid") {
        p.bid = std::string(v);
    } else if (arg == "--final-url") {
        p.final_url = std::string(v);
    } else if (arg == "--layout") {
        if (v == "column") p.list_layout = ListLayout::AdGroupColumn;
        else if (v == "per-ad-group") p.list_layout = ListLayout::FilePerAdGroup;
        else return refuse("column or per-ad-group");
    } else if (arg == "--template") {
        p.template_choice.path = std::string(v);
        // --template and --layout set the same field, so the later one decides the layout.
        // "--template t.csv --layout column" ends with the column layout, though the template path
        // stays stored.
        p.list_layout = ListLayout::Template;
    } else if (arg == "--template-columns") {
        if (!parse_template_columns(v, p.template_choice)) return refuse("K[,A[,B]] column numbers from 1");
    }
    return OptionParse::Taken;
}

// Options such as --campaign or --bid do not count on their own: without --check, a Plain profile
// gives false whatever else was set.
bool ad_export_requested(const AdExportOptions& options) {
    return options.check || options.profile.platform != AdPlatform::Plain;
}

// Takes the options by value, so loading the negatives changes only this copy. Status 2 means
// --output is needed but absent; status 1 is a failed read, preparation or write, or refused
// keywords under --check.
int run_ad_export(AdExportOptions options, const ResultList& results, const Workspace& workspace,
                  const std::optional<std::string>& output) {
    ExportProfile& profile = options.profile;
    if (!options.negatives_file.empty()) {
        std::error_code error;
        auto bytes = read_whole_file(path_from_utf8(options.negatives_file), error);
        if (!bytes) {
            std::fprintf(stderr, "kalvo-combine: cannot read negatives file '%s': %s\n",
                         options.negatives_file.c_str(), error_description(error).c_str());
            return 1;
        }
        // The file's bytes go in as read, without splitting into lines here. This has to happen
        // before prepare_ad_export, which receives the profile.
        profile.negatives = std::move(*bytes);
    }
    // A check writes no files and so needs no --output. Past the --check return below, this test
    // also guarantees that `output` holds a value when it is dereferenced for writing.
    if (!options.check && !output) {
        std::fprintf(stderr, "kalvo-combine: --profile %s writes files: give --output FILE\n",
                     std::string(rules_of(profile.platform).cli_name).c_str());
        return 2;
    }
    PrepareOutcome prepared = prepare_ad_export(results, workspace, profile);
    if (!prepared.plan) {
        std::fprintf(stderr, "kalvo-combine: %s\n", prepared.failure.c_str());
        return 1;
    }
    // A reference into the plan, so `prepared` has to stay alive and unmoved while the report is
    // in use.
    const ValidationReport& report = prepared.plan->report;
    // The summary goes to standard output as the result of a check, and the branch returns before
    // write_ad_export. Error messages and the report of a real export go to standard error.
    if (options.check) {
        std::printf("%s: %s keywords checked, %s would be refused\n", std::string(rules_of(profile.platform).cli_name).c_str(),
                    format_with_commas(report.checked).c_str(), format_with_commas(report.rejected).c_str());
        for (std::size_t r = 0; r < kAdRuleCount; ++r) {
            const RuleTally& tally = report.rules[r];
            if (tally.count == 0) continue;
            std::printf("  %s: %s\n", rule_summary(static_cast<AdRule>(r), profile, tally.count).c_str(),
                        rule_cli_text(static_cast<AdRule>(r), profile).c_str());
            for (const auto& e : tally.examples) std::printf("    %s\n", e.c_str());
        }
        std::fflush(stdout);
        // The status follows the rejected count, not the tallies printed above, so a rule can be
        // listed while the exit status is still 0.
        return report.rejected > 0 ? 1 : 0;
    }
    // Printed before writing, so the dropped or kept keywords are reported even when the write
    // then fails.
    print_report(stderr, report, profile, profile.keep_invalid);
    const AdWriteOutcome written = write_ad_export(*prepared.plan, path_from_utf8(*output));
    if (!written.ok) {
        std::fprintf(stderr, "kalvo-combine: cannot write '%s': %s\n", output->c_str(), written.failure.c_str());
        return 1;
    }
    std::fprintf(stderr, "kalvo-combine: %s keywords in %zu file%s\n", format_with_commas(written.keyword_rows).c_str(),
                 written.files.size(), written.files.size() == 1 ? "" : "s");
    return 0;
}

}  // namespace kalvo::cli
