// The system clipboard, for text of any size in both directions. Large
// texts go through the desktop's clipboard programs (xclip or xsel on X11,
// wl-copy and wl-paste on Wayland), which also keep the clipboard alive
// after this program exits; a fallback (the window toolkit's own clipboard,
// good for small texts) is used only when none of them exists.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_runner.hpp"
#include "platform/text_blocks.hpp"

namespace kalvo {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empty on success, else the facility's description of the failure.
    virtual std::string set_text(std::string_view text) = 0;
    // The same for a text given in blocks. This default builds the text
    // whole first; the clipboard programs take it block by block.
    virtual std::string set_text(TextBlocks& text) { return set_text(joined(text)); }
    // The clipboard's text; nothing when it holds none or cannot be read.
    virtual std::optional<std::string> get_text() = 0;
};

// One clipboard program pair: the argument vectors that write standard
// input to the clipboard and print the clipboard to standard output.
struct ClipboardTool {
    std::vector<std::string> copy;
    std::vector<std::string> paste;
};

// The tools worth trying, in order, for a session with the given display
// variables (empty when unset): Wayland's first under Wayland, then X11's.
std::vector<ClipboardTool> clipboard_tools_for(std::string_view wayland_display, std::string_view x_display);

// Tries the tools in order and remembers the first one that exists; uses
// `fallback` (may be null) when none does.
class ToolClipboard : public Clipboard {
public:
    ToolClipboard(ProcessRunner& runner, std::vector<ClipboardTool> tools, Clipboard* fallback,
                  std::function<void()> while_waiting = {})
        : runner_(runner), tools_(std::move(tools)), fallback_(fallback), while_waiting_(std::move(while_waiting)) {}
    std::string set_text(std::string_view text) override;
    std::string set_text(TextBlocks& text) override;
    std::optional<std::string> get_text() override;

private:
    std::string set_text_with(const std::function<void(ProcessRequest&)>& feed,
                              const std::function<std::string()>& on_fallback, TextBlocks* rewind);
    ProcessRunner& runner_;
    std::vector<ClipboardTool> tools_;
    Clipboard* fallback_;
    std::function<void()> while_waiting_;
};

#ifdef _WIN32
// CF_UNICODETEXT through OpenClipboard/SetClipboardData.
class WindowsClipboard : public Clipboard {
public:
    using Clipboard::set_text;
    std::string set_text(std::string_view text) override;
    std::optional<std::string> get_text() override;
};
#endif

}  // namespace kalvo
