// The dialog chain and the dialog programs' command lines and answers.
#include "platform/file_dialog.hpp"
#include "platform/utf8_path.hpp"

#include <system_error>

namespace kalvo {

namespace {

// Tells a missing display from a real answer, so that the chain can move on to another backend.
bool mentions_no_display(const std::string& errors) {
    return errors.find("cannot open display") != std::string::npos ||
           errors.find("Cannot open display") != std::string::npos ||
           errors.find("could not connect to display") != std::string::npos ||
           errors.find("cannot connect to X server") != std::string::npos;
}

// The last non-empty line of a program's complaint, as the reason to show.
std::string last_line(const std::string& text) {
    // For "warning\nfailed \n", end is 13, the last letter; the newline before it is at 7, so
    // start is 8 and the result is the 6 characters "failed".
    std::size_t end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos) return {};
    std::size_t start = text.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start + 1);
}

// Strips only line ends, since spaces can belong to a file name.
std::string chosen_path(std::string output) {
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

// Outcomes shared by both programs: missing, failed to start, killed.
bool common_outcome(const ProcessResult& result, const char* program, DialogOutcome& outcome) {
    // Returns true when `outcome` is settled. Output and exit status mean something only for a
    // program that started and exited, so callers read them only after false.
    if (result.start == ProcessResult::Start::NotFound) {
        outcome = {DialogOutcome::Kind::Unavailable, {}, program};
        return true;
    }
    if (result.start != ProcessResult::Start::Started) {
        outcome = {DialogOutcome::Kind::Failed, {}, std::string(program) + ": " + result.start_error};
        return true;
    }
    if (!result.exited) {
        outcome = {DialogOutcome::Kind::Failed, {}, std::string(program) + " ended abnormally"};
        return true;
    }
    return false;
}

// The display check has to come before the exit status: a program that found no display may well
// exit with 1, which would otherwise count as the user's cancel and end the chain.
DialogOutcome program_outcome(const ProcessResult& result, const char* program) {
    DialogOutcome outcome;
    if (common_outcome(result, program, outcome)) return outcome;
    if (mentions_no_display(result.errors)) return {DialogOutcome::Kind::Unavailable, {}, program};
    if (result.exit_status == 0) {
        std::string path = chosen_path(result.output);
        // Success without a path is taken as a cancel, so Chosen always carries a non-empty path.
        if (path.empty()) return {DialogOutcome::Kind::Cancelled, {}, {}};
        return {DialogOutcome::Kind::Chosen, path_from_utf8(path), {}};
    }
    if (result.exit_status == 1) return {DialogOutcome::Kind::Cancelled, {}, {}};
    std::string why = last_line(result.errors);
    if (why.empty()) why = "exit status " + std::to_string(result.exit_status);
    return {DialogOutcome::Kind::Failed, {}, std::string(program) + ": " + why};
}

// Saving to "/home/u" as "a.json" gives "/home/u/a.json"; opening there gives "/home/u/", where
// the final slash makes the program start inside the folder rather than select it. If the folder
// is gone, a save keeps the bare name and an open gets empty text.
std::string start_path(const FileDialogRequest& request) {
    const std::string folder = existing_folder(request.start_folder);
    if (request.kind == DialogKind::Save) {
        if (folder.empty()) return request.proposed_name;
        return path_to_utf8(path_from_utf8(folder) / path_from_utf8(request.proposed_name));
    }
    return folder.empty() ? std::string() : folder + "/";
}

}  // namespace

// Returns the folder unchanged or empty text. The error_code overload keeps an unreachable path
// from throwing; it simply counts as not there.
std::string existing_folder(const std::string& folder) {
    if (folder.empty()) return {};
    std::error_code error;
    return std::filesystem::is_directory(path_from_utf8(folder), error) ? folder : std::string();
}

// Only Unavailable passes the request on. Cancelled and Failed end the chain, so a user who closes
// one dialog is not shown a second. With no backend left, or none at all, the outcome carries the
// install hint.
DialogOutcome DialogChain::show(const FileDialogRequest& request) {
    for (FileDialogs* backend : backends_) {
        DialogOutcome outcome = backend->show(request);
        if (outcome.kind != DialogOutcome::Kind::Unavailable) return outcome;
    }
    return {DialogOutcome::Kind::Unavailable, {}, install_hint_};
}

// Extensions "json" and "txt" with a space between give "*.json *.txt". The first pattern is added
// unconditionally, so both callers here check that filter_extension is not empty.
std::string filter_patterns(const FileDialogRequest& request, std::string_view separator) {
    std::string patterns = "*." + request.filter_extension;
    for (const std::string& extension : request.more_extensions) {
        patterns += separator;
        patterns += "*." + extension;
    }
    return patterns;
}

// Each value is joined to its option with "=", so a title or name that begins with a dash is not
// read as an option. The filter puts the name before the patterns, the reverse of kdialog's.
std::vector<std::string> zenity_arguments(const FileDialogRequest& request) {
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + request.title};
    if (request.kind == DialogKind::Save) {
        args.emplace_back("--save");
        args.emplace_back("--confirm-overwrite");
    }
    const std::string start = start_path(request);
    if (!start.empty()) args.push_back("--filename=" + start);
    if (!request.filter_extension.empty())
        args.push_back("--file-filter=" + request.filter_name + " | " + filter_patterns(request, " "));
    return args;
}

DialogOutcome zenity_outcome(const ProcessResult& result) { return program_outcome(result, "zenity"); }

std::vector<std::string> kdialog_arguments(const FileDialogRequest& request) {
    std::vector<std::string> args{"kdialog", "--title", request.title,
                                  request.kind == DialogKind::Save ? "--getsavefilename" : "--getopenfilename"};
    std::string start = start_path(request);
    // The start path is positional and the filter follows it, so the place must be filled even
    // when there is no path; "." holds it.
    args.push_back(start.empty() ? "." : start);
    if (!request.filter_extension.empty())
        args.push_back(filter_patterns(request, " ") + "|" + request.filter_name);
    return args;
}

DialogOutcome kdialog_outcome(const ProcessResult& result) { return program_outcome(result, "kdialog"); }

// Building the arguments and reading the result are left to the two functions given for the
// program. `stopped` is tested before outcome_ sees the result, since a program we ended may look
// like one that failed.
DialogOutcome ProgramDialog::show(const FileDialogRequest& request) {
    ProcessRequest process;
    process.argv = arguments_(request);
    process.while_waiting = while_waiting_;
    process.stop_waiting = stop_waiting_;
    const ProcessResult result = runner_.run(process);
    // Closed by us: the user chose nothing.
    if (result.stopped) return {DialogOutcome::Kind::Cancelled, {}, {}};
    return outcome_(result);
}

// Gives the decoded path, or empty text for another scheme or for a file on a named host.
std::string path_from_file_uri(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (!uri.starts_with(kScheme)) return {};
    uri.remove_prefix(kScheme.size());
    // "file://localhost/x" names the same file as "file:///x".
    if (uri.starts_with("localhost/")) uri.remove_prefix(9);
    if (!uri.starts_with('/')) return {};
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string path;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // An escape counts only with two hex digits after it; otherwise the percent sign is kept
        // as it is, so "100%" stays whole. "%EA" becomes 14 * 16 + 10 = 234, one byte, and the
        // bytes of a longer UTF-8 character are joined one after another.
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            path += static_cast<char>(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
            // The loop's own step passes the percent sign, this one the two digits.
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return path;
}

}  // namespace kalvo
