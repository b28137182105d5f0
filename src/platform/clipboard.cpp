// Clipboard programs: choosing them and running them.
#include "platform/clipboard.hpp"

#include <chrono>

namespace kalvo {

namespace {

// A clipboard program that takes nothing and gives nothing this long is
// stuck; one still taking a big text is not (the wait restarts with each
// block it takes).
constexpr std::chrono::milliseconds kToolTimeout{15000};

// The most telling reason wins: a timeout first, then the program's own complaint, then how it
// ended. With errors of "no display\n" from xclip the trailing newline goes and the result is
// "xclip: no display". The name shown is the first word of the copy command, so that vector must
// not be empty.
std::string tool_failure(const ClipboardTool& tool, const ProcessResult& result) {
    const std::string& program = tool.copy.front();
    if (result.timed_out) return program + ": no answer";
    std::string errors = result.errors;
    while (!errors.empty() && (errors.back() == '\n' || errors.back() == '\r' || errors.back() == ' '))
        errors.pop_back();
    if (!errors.empty()) return program + ": " + errors;
    if (!result.exited) return program + " ended abnormally";
    return program + ": exit status " + std::to_string(result.exit_status);
}

}  // namespace

// The order of the list is the order of trying. With both displays set the result is wl-copy,
// xclip, xsel; with neither it is empty, and ToolClipboard then goes straight to its fallback.
std::vector<ClipboardTool> clipboard_tools_for(std::string_view wayland_display, std::string_view x_display) {
    std::vector<ClipboardTool> tools;
    if (!wayland_display.empty()) {
        // Without --no-newline, wl-paste may add a line end that was never in the copied text.
        tools.push_back({{"wl-copy", "--type", "text/plain;charset=utf-8"}, {"wl-paste", "--no-newline"}});
    }
    if (!x_display.empty()) {
        tools.push_back({{"xclip", "-selection", "clipboard", "-in"}, {"xclip", "-selection", "clipboard", "-out"}});
        tools.push_back({{"xsel", "--clipboard", "--input"}, {"xsel", "--clipboard", "--output"}});
    }
    return tools;
}

// The loop shared by both set_text overloads, which differ only in how `feed` puts the text into
// the request. Only a program that is not found leads to the next one: a tool that ran and failed
// ends the call with its message and stays first for the next call. `on_fallback` runs only when
// fallback_ is not null, so the callers' lambdas use it unchecked.
std::string ToolClipboard::set_text_with(const std::function<void(ProcessRequest&)>& feed,
                                         const std::function<std::string()>& on_fallback, TextBlocks* rewind) {
    while (!tools_.empty()) {
        ProcessRequest request;
        request.argv = tools_.front().copy;
        feed(request);
        request.timeout = kToolTimeout;
        request.while_waiting = while_waiting_;
        const ProcessResult result = runner_.run(request);
        if (result.start == ProcessResult::Start::NotFound) {
            tools_.erase(tools_.begin());  // not installed: never asked again
            // The next tool, or the fallback, has to get the text from its first block. A
            // string_view needs no such reset, so that overload passes null.
            if (rewind != nullptr) rewind->rewind();
            continue;
        }
        if (result.exited && result.exit_status == 0) return {};
        return tool_failure(tools_.front(), result);
    }
    if (fallback_ != nullptr) return on_fallback();
    return "no clipboard";
}

std::string ToolClipboard::set_text(std::string_view text) {
    return set_text_with(
        [text](ProcessRequest& request) {
            request.feed_input = true;
            request.input = text;
        },
        [this, text] { return fallback_->set_text(text); }, nullptr);
}

// The request gets a callback that pulls one block at a time, so the text is not joined here. The
// fallback is given the blocks too, through its own overload.
std::string ToolClipboard::set_text(TextBlocks& text) {
    return set_text_with([&text](ProcessRequest& request) { request.input_blocks = [&text] { return text.next(); }; },
                         [this, &text] { return fallback_->set_text(text); }, &text);
}

// Works on the same tools_ as set_text, so what one learns the other uses: if wl-paste is not
// found, the whole pair goes and wl-copy is not tried later either.
std::optional<std::string> ToolClipboard::get_text() {
    while (!tools_.empty()) {
        ProcessRequest request;
        request.argv = tools_.front().paste;
        request.timeout = kToolTimeout;
        request.while_waiting = while_waiting_;
        ProcessResult result = runner_.run(request);
        if (result.start == ProcessResult::Start::NotFound) {
            tools_.erase(tools_.begin());
            continue;
        }
        // An empty clipboard makes the tools exit non-zero: nothing to paste.
        if (!result.exited || result.exit_status != 0) return std::nullopt;
        // output is a member of a local, not a local itself, so without std::move it would be
        // copied, which matters for large texts.
        return std::move(result.output);
    }
    if (fallback_ != nullptr) return fallback_->get_text();
    return std::nullopt;
}

}  // namespace kalvo
