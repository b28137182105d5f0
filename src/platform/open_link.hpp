// Opening a web address in the user's default browser. The browser is
// started and left running; nothing waits for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

enum class OpenLinkOutcome : std::uint8_t {
    Opened,          // handed to the browser (or to the desktop's opener)
    NoOpener,        // no browser or opener program is available
    LaunchFailed,    // the opener exists but could not be started
    RefusedAddress,  // not an http(s) address; never handed to any program
};

// Hands `address` to the default browser.
//   Linux:   the first available command of $BROWSER, else xdg-open, run
//            directly with the address as one argument (never by a shell).
//   Windows: the shell's "open" verb.
OpenLinkOutcome open_link(std::string_view address);

// Only plain web addresses are opened: "http://" or "https://" (any case)
// followed by a host, and no white space or control characters anywhere,
// so the address can never be read as an option or a second argument.
bool is_openable_address(std::string_view address);

// Freedesktop convention: the argument vectors to try, in order. Each
// colon-separated entry of $BROWSER (`browser_env`) is split into words at
// white space; "%s" in a word is replaced by the address ("%%" is a
// percent sign), and an entry without "%s" gets the address as its last
// argument. xdg-open comes last.
std::vector<std::vector<std::string>> opener_commands(const std::optional<std::string>& browser_env,
                                                      std::string_view address);

}  // namespace kalvo
