// kalvo-combine: runs the combination of a saved workspace file from the
// command line and writes the result list exactly as a result file of the
// chosen format would hold it, to a file (replaced atomically) or stdout.
//
// Exit status: 0 done, 1 unreadable or invalid workspace or a failed write,
// 2 bad usage. Every failure prints one line on stderr.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/session.hpp"
#include "app/version.hpp"
#include "cli/ad_export_cli.hpp"
#include "cli/terminal_progress.hpp"
#include "cli/xlsx_output.hpp"
#include "core/combinator/engine.hpp"
#include "core/export/result_text.hpp"
#include "platform/atomic_file.hpp"
#include "platform/command_line.hpp"
#include "platform/utf8_path.hpp"
#include "platform/memory_budget.hpp"

namespace {

// Says what the manual page (kalvo-combine.1) says; a test keeps the two
// naming the same options. The ad-platform options' lines come from
// ad_export_cli.cpp.
constexpr std::string_view kUsageSynopsis =
    "usage: kalvo-combine WORKSPACE.json [--include TEXT] [--exclude TEXT] [--min-chars N] [--max-chars N]\n"
    "                     [--format txt|csv|xlsx] [--line-ending lf|crlf] [--output FILE] [--split-sheets]\n"
    "                     [--expected]\n";
// Printed after both synopsis parts, so its first line is indented to continue the usage block
// instead of starting one.
constexpr std::string_view kUsage =
    "       kalvo-combine --help | --version\n"
    "\n"
    "Runs the combination of a workspace file saved by Kalvo and writes the result\n"
    "list exactly as a result file of the chosen format holds it.\n"
    "\n"
    "  --include TEXT         keep only entries containing one of TEXT's words\n"
    "  --exclude TEXT         drop entries containing any of TEXT's words\n"
    "  --min-chars N          drop entries shorter than N characters (0: no limit)\n"
    "  --max-chars N          drop entries longer than N characters (0: no limit)\n"
    "  --format txt|csv|xlsx  result file format (default txt); xlsx needs --output\n"
    "  --line-ending lf|crlf  line ending between entries (default lf)\n"
    "  --output FILE          replace FILE atomically instead of writing to standard output\n"
    "  --split-sheets         xlsx: continue on further sheets past 1,048,575 results\n"
    "  --expected             print only the number of combinations the patterns generate\n"
    "  -h, --help             print this help and exit\n"
    "  --version              print the version and exit\n"
    "\n";
// Kept apart from kUsage because run_tool prints the ad-platform option lines between the two.
constexpr std::string_view kUsageEnd =
    "Exit status: 0 on success; 1 when the workspace file cannot be read, is not a\n"
    "valid workspace, or the output cannot be written, or --check finds keywords a\n"
    "platform would refuse; 2 on bad usage.\n"
    "See kalvo-combine(1).\n";

// The defaults describe a plain run: text to standard output, LF endings, no filter. A limit of 0
// switches that length check off in the engine, so it needs no separate flag.
struct Options {
    std::string workspace;
    std::string include_filter;
    std::string exclude_filter;
    std::size_t min_chars = 0;
    std::size_t max_chars = 0;
    kalvo::ExportFormat format = kalvo::ExportFormat::TXT;
    bool xlsx = false;          // --format xlsx: a workbook instead of `format`
    bool split_sheets = false;
    kalvo::LineEnding line_ending = kalvo::LineEnding::LF;
    // Unset means standard output; an empty name still counts as set.
    std::optional<std::string> output;
    bool expected = false;
    bool help = false;
    bool version = false;
    kalvo::cli::AdExportOptions ad;
};

// Holds the bare reason; run_tool adds the program name, the hint at --help and the newline.
struct UsageError {
    std::string message;
};

// Reads the whole text as a decimal number or gives nothing. from_chars accepts no leading blank
// or plus sign, no minus for an unsigned type, and reports a value too large for size_t as an
// error instead of wrapping it.
std::optional<std::size_t> parse_count(std::string_view text) {
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: for "12x" from_chars reads 12 but stops at the x, so
    // the result is empty.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The options, or the reason they are unusable.
std::optional<Options> parse_arguments(int argc, char** argv, UsageError& error) {
    Options options;
    // Skips the program name, so argc must be at least 1. The views point into argv, which main
    // keeps alive until run_tool has returned.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // A flag instead of a test for an empty name, so that an empty argument also counts as the one
    // workspace given.
    bool have_workspace = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Takes the next argument as it stands and moves i past it, so the loop does not read it
        // as an option. With "--output --expected" the file is named "--expected" and no count is
        // asked for.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                error.message = "option " + std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            // Only noted here: the remaining arguments are still checked, so a later unknown
            // option ends in status 2 without any help text.
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--expected") {
            options.expected = true;
        } else if (arg == "--split-sheets") {
            options.split_sheets = true;
        } else if (arg == "--include" || arg == "--exclude" || arg == "--output") {
            // Picks the string to fill; emplace() creates the output name at that moment, which
            // marks it as set. A repeated option replaces the earlier value.
            auto v = value();
            if (!v) return std::nullopt;
            (arg == "--include" ? options.include_filter : arg == "--exclude" ? options.exclude_filter
                                                                               : options.output.emplace()) = *v;
        } else if (arg == "--min-chars" || arg == "--max-chars") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = parse_count(*v);
            if (!n) {
                error.message = "option " + std::string(arg) + " needs a non-negative whole number, not '" +
                                std::string(*v) + "'";
                return std::nullopt;
            }
            (arg == "--min-chars" ? options.min_chars : options.max_chars) = *n;
        } else if (arg == "--format") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v == "txt") options.format = kalvo::ExportFormat::TXT;
            else if (*v == "csv") options.format = kalvo::ExportFormat::CSV;
            else if (*v == "xlsx") options.xlsx = true;
            else {
                error.message = "option --format takes txt, csv or xlsx, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
        } else if (arg == "--line-ending") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v == "lf") options.line_ending = kalvo::LineEnding::LF;
            else if (*v == "crlf") options.line_ending = kalvo::LineEnding::CRLF;
            else {
                error.message = "option --line-ending takes lf or crlf, not '" + std::string(*v) + "'";
                return std::nullopt;
            }
        } else if (auto taken = kalvo::cli::parse_ad_export_option(args, i, options.ad, error.message);
                   taken != kalvo::cli::OptionParse::NotMine) {
            // The parser was handed error.message, so no text is set here. Any other result but
            // NotMine simply goes on with the next argument.
            if (taken == kalvo::cli::OptionParse::Failed) return std::nullopt;
        } else if (arg.size() > 1 && arg.front() == '-') {
            // Tested after the ad-platform parser, whose options also start with a dash. A lone
            // "-" is too short for this branch and is taken as a workspace name.
            error.message = "unknown option " + std::string(arg);
            return std::nullopt;
        } else if (have_workspace) {
            error.message = "more than one workspace file given ('" + options.workspace + "' and '" +
                            std::string(arg) + "')";
            return std::nullopt;
        } else {
            options.workspace = arg;
            have_workspace = true;
        }
    }
    if (!have_workspace && !options.help && !options.version) {
        error.message = "no workspace file given";
        return std::nullopt;
    }
    // Checked after the loop because --output may follow --format. --expected is exempt since it
    // prints a number and writes no workbook.
    if (options.xlsx && !options.output && !options.expected && !options.help && !options.version) {
        error.message = "--format xlsx needs --output FILE";
        return std::nullopt;
    }
    return options;
}

// True when stdio accepted every byte. They may still sit in its buffer, so the callers that
// report write errors also flush. Its signature lets it serve as the block sink of
// stream_result_file.
bool write_stdout(std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// A size in bytes for a message: "1.5 GB".
std::string describe_bytes(std::uint64_t bytes) {
    char text[32];
    // Decimal gigabytes with one digit: 1,500,000,000 becomes "1.5 GB" and 40,000,000 becomes "0.0
    // GB". The largest 64-bit count needs 17 bytes with its terminator.
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// Declared early because main stands before the definition; the unnamed namespace reopened below
// is the same one.
int run_tool(int argc, char** argv);

}  // namespace

// Whatever fails to allocate ends as one line and status 1, never as an abort.
int main(int argc, char** argv) {
    kalvo::use_exact_standard_output();
    kalvo::Utf8Arguments arguments(argc, argv);
    try {
        return run_tool(arguments.count(), arguments.values());
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to come first. The engine also
        // throws it when the size of a run does not fit size_t.
        std::fprintf(stderr, "kalvo-combine: out of memory\n");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kalvo-combine: %s\n", failure.what());
    }
    return 1;
}

namespace {

// Works in stages that each return their own exit status: arguments, help or version, loading, the
// bare count, the memory check, the run and one of four outputs. Messages go to stderr throughout,
// so standard output carries nothing but what was asked for.
int run_tool(int argc, char** argv) {
    UsageError usage_error;
    auto options = parse_arguments(argc, argv, usage_error);
    if (!options) {
        std::fprintf(stderr, "kalvo-combine: %s (see kalvo-combine --help)\n", usage_error.message.c_str());
        return 2;
    }
    if (options->help) {
        write_stdout(kUsageSynopsis);
        write_stdout(kalvo::cli::kAdExportSynopsis);
        write_stdout(kUsage);
        write_stdout(kalvo::cli::kAdExportUsage);
        write_stdout("\n");
        write_stdout(kUsageEnd);
        return 0;
    }
    if (options->version) {
        write_stdout("kalvo-combine " + std::string(kalvo::kProgramVersion) + "\n");
        return 0;
    }

    std::error_code read_error;
    auto bytes = kalvo::read_whole_file(kalvo::path_from_utf8(options->workspace), read_error);
    if (!bytes && read_error == std::errc::file_too_large) {
        // The "1 GiB" is fixed text while the byte count comes from kMaxReadBytes, so a change of
        // that constant must be matched here.
        std::fprintf(stderr, "kalvo-combine: workspace file '%s' is larger than 1 GiB (%zu bytes), the most it reads\n",
                     options->workspace.c_str(), kalvo::kMaxReadBytes);
        return 1;
    }
    if (!bytes) {
        std::fprintf(stderr, "kalvo-combine: cannot read workspace file '%s': %s\n", options->workspace.c_str(),
                     kalvo::error_description(read_error).c_str());
        return 1;
    }
    auto state = kalvo::read_session_state(*bytes);
    bytes.reset();  // the document's texts now live in `state` alone
    if (!state) {
        std::fprintf(stderr, "kalvo-combine: '%s' is not a valid workspace file\n", options->workspace.c_str());
        return 1;
    }

    // Answered before the budget check, so even a workspace too big to run gets its number.
    // Filters, limits and duplicate removal play no part: one pattern over groups of 3 and 4
    // keywords gives 12. Empty groups are skipped, and a count past 64 bits stays at the maximum.
    if (options->expected) {
        std::string line = std::to_string(kalvo::expected_count(state->groups, state->patterns)) + "\n";
        // So short a line can stay in the stdio buffer, where a failing device shows up only at
        // the flush.
        if (!write_stdout(line) || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "kalvo-combine: cannot write to standard output\n");
            return 1;
        }
        return 0;
    }

    // Text settings, duplicate removal and sorting come from the workspace; filters and length
    // limits come from the command line alone.
    kalvo::CombineOptions combine;
    combine.separator = state->separator;
    combine.prefix = state->prefix;
    combine.suffix = state->suffix;
    combine.dedup_enabled = state->dedup_enabled;
    combine.sort_enabled = state->sort_enabled;
    combine.include_filter = options->include_filter;
    combine.exclude_filter = options->exclude_filter;
    combine.min_chars = options->min_chars;
    combine.max_chars = options->max_chars;

    // Refused before anything is generated, with the window's own estimate
    // and budget.
    const std::uint64_t needed = kalvo::estimate_run_bytes(state->groups, state->patterns, combine);
    const std::uint64_t budget = kalvo::run_memory_budget();
    // The estimate counts each combination before filtering, plus its record and the scratch
    // memory for sorting or duplicate removal. Strict filters therefore do not help a run pass,
    // because the engine reserves room for the unfiltered total.
    if (!kalvo::run_fits_budget(needed, budget)) {
        std::fprintf(stderr, "kalvo-combine: %s combinations need about %s, more than the %s a run may use\n",
                     kalvo::format_with_commas(kalvo::expected_count(state->groups, state->patterns)).c_str(),
                     describe_bytes(needed).c_str(), describe_bytes(budget).c_str());
        return 1;
    }

    kalvo::ResultList results;
    // The time starts after the group texts have been split into keywords, so that part is not in
    // it.
    double elapsed_ms = kalvo::cli::run_with_progress(state->groups, state->patterns, combine, results);

    // Takes precedence over both the workbook and the plain formats. The summary is printed first
    // because the export's own status is returned directly.
    if (kalvo::cli::ad_export_requested(options->ad)) {
        std::fprintf(stderr, "kalvo-combine: %s results in %.1f ms\n", kalvo::format_with_commas(results.size()).c_str(),
                     elapsed_ms);
        const kalvo::Workspace workspace{state->groups, state->patterns, combine};
        // options->ad is given away here and must not be read afterwards.
        return kalvo::cli::run_ad_export(std::move(options->ad), results, workspace, options->output);
    }
    if (options->xlsx) {
        // The output name can be dereferenced: parse_arguments refuses xlsx without one, and the
        // modes it exempts have returned above.
        if (int status = kalvo::cli::write_xlsx_output(results, *options->output, options->split_sheets); status != 0)
            return status;
    } else if (options->output) {
        // Streaming is skipped when the writer is not ok from the start, and each block reports
        // the writer's state back to the streamer.
        kalvo::AtomicFileWriter file(kalvo::path_from_utf8(*options->output));
        if (file.ok())
            kalvo::stream_result_file(results, options->format, options->line_ending, [&](std::string_view block) {
                file.append(block);
                return file.ok();
            });
        // The streamer's own result is ignored, so this is the single place where a failed open,
        // append or replacement is reported. It relies on commit() giving false after any of them.
        if (!file.commit()) {
            std::fprintf(stderr, "kalvo-combine: cannot write '%s': %s\n", options->output->c_str(),
                         kalvo::error_description(file.error()).c_str());
            return 1;
        }
    } else {
        bool written = kalvo::stream_result_file(results, options->format, options->line_ending, write_stdout);
        // Both tests are needed: the first catches a block that was refused, the second the bytes
        // still buffered after the last block.
        if (!written || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "kalvo-combine: cannot write to standard output\n");
            return 1;
        }
    }
    // Reached only once the output is complete; the number is what remained after filters and
    // duplicate removal.
    std::fprintf(stderr, "kalvo-combine: %s results in %.1f ms\n", kalvo::format_with_commas(results.size()).c_str(),
                 elapsed_ms);
    return 0;
}

}  // namespace
