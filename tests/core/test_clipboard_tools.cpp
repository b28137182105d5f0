// The clipboard through the desktop's clipboard programs: which programs
// are tried for which session, moving on when one is missing, the
// fallback, and failures carrying the program's own words.
#include <gtest/gtest.h>

#include "fake_process_runner.hpp"
#include "platform/clipboard.hpp"

namespace kalvo {
namespace {

using test::FakeProcessRunner;

// Stands in for the fallback clipboard. It stores the text before it returns `failure`, so a
// refused copy still shows up in `held`. An empty `failure` reports success, and get_text never
// gives nullopt, only whatever is held, even "".
class RecordingClipboard : public Clipboard {
public:
    std::string set_text(std::string_view text) override {
        held = text;
        return failure;
    }
    std::optional<std::string> get_text() override { return held; }
    std::string held;
    std::string failure;
};

TEST(ClipboardTools, SessionDecidesTheOrder) {
    const auto x11 = clipboard_tools_for("", ":0");
    ASSERT_EQ(x11.size(), 2u);
    EXPECT_EQ(x11[0].copy, (std::vector<std::string>{"xclip", "-selection", "clipboard", "-in"}));
    EXPECT_EQ(x11[0].paste, (std::vector<std::string>{"xclip", "-selection", "clipboard", "-out"}));
    EXPECT_EQ(x11[1].copy.front(), "xsel");
    // When both displays are named, the list grows from two entries to three and the Wayland pair
    // comes first.
    const auto wayland = clipboard_tools_for("wayland-0", ":0");
    ASSERT_EQ(wayland.size(), 3u);
    EXPECT_EQ(wayland[0].copy.front(), "wl-copy");
    EXPECT_EQ(wayland[0].paste, (std::vector<std::string>{"wl-paste", "--no-newline"}));
    EXPECT_TRUE(clipboard_tools_for("", "").empty());
}

TEST(ToolClipboard, CopyFeedsTheWholeTextToTheFirstInstalledTool) {
    FakeProcessRunner runner;
    runner.answers = {FakeProcessRunner::not_found(), FakeProcessRunner::exited(0)};
    RecordingClipboard fallback;
    // The queued answers line up with the tool order for an X11 session: xclip gets not_found,
    // then xsel gets exit status 0. That is why exactly two requests are expected below.
    ToolClipboard clipboard(runner, clipboard_tools_for("", ":0"), &fallback);
    const std::string text(3'000'000, 'k');
    EXPECT_EQ(clipboard.set_text(text), "");
    ASSERT_EQ(runner.requests.size(), 2u);
    EXPECT_EQ(runner.requests[1].argv.front(), "xsel");
    EXPECT_TRUE(runner.requests[1].feed_input);
    EXPECT_GT(runner.requests[1].timeout.count(), 0);
    // The size is compared rather than the text, so a failure does not print three million
    // characters.
    EXPECT_EQ(runner.inputs[1].size(), text.size());
    EXPECT_TRUE(fallback.held.empty());
    // The missing xclip is not asked again.
    runner.answers = {FakeProcessRunner::exited(0, "pasted")};
    EXPECT_EQ(clipboard.get_text(), "pasted");
    EXPECT_EQ(runner.requests.back().argv, (std::vector<std::string>{"xsel", "--clipboard", "--output"}));
}

TEST(ToolClipboard, NoToolUsesTheFallback) {
    FakeProcessRunner runner;  // every program missing
    RecordingClipboard fallback;
    ToolClipboard clipboard(runner, clipboard_tools_for("", ":0"), &fallback);
    EXPECT_EQ(clipboard.set_text("small"), "");
    EXPECT_EQ(fallback.held, "small");
    fallback.failure = "too large";
    // An error from the fallback must reach the caller unchanged. The fallback recorded "big"
    // before it refused, so the paste below returns "big" and proves that reading goes to the
    // fallback too.
    EXPECT_EQ(clipboard.set_text("big"), "too large");
    EXPECT_EQ(clipboard.get_text(), "big");
}

TEST(ToolClipboard, FailuresCarryTheToolsWords) {
    struct Case {
        ProcessResult result;
        std::string message;
    };
    // A timed-out process also counts as killed, so both marks are set here. The timeout has to be
    // looked at first, or this case would read "xclip ended abnormally" instead of "xclip: no
    // answer".
    ProcessResult hung = FakeProcessRunner::killed();
    hung.timed_out = true;
    const Case cases[] = {
        {FakeProcessRunner::exited(1, "", "Error: Can't open display: :5\n"), "xclip: Error: Can't open display: :5"},
        {FakeProcessRunner::exited(2), "xclip: exit status 2"},
        {FakeProcessRunner::killed(), "xclip ended abnormally"},
        {hung, "xclip: no answer"},
    };
    // Each case gets its own runner and clipboard, because a clipboard remembers what it learned
    // about its tools. With no fallback given, the message can only come from the tool's result.
    // The first case also shows that the newline ending the error text is cut off.
    for (const Case& c : cases) {
        FakeProcessRunner runner;
        runner.answers = {c.result};
        ToolClipboard clipboard(runner, clipboard_tools_for("", ":0"), nullptr);
        EXPECT_EQ(clipboard.set_text("a"), c.message);
    }
}

TEST(ToolClipboard, EmptyClipboardPastesNothing) {
    FakeProcessRunner runner;
    runner.answers = {FakeProcessRunner::exited(1, "", "Error: target STRING not available\n")};
    ToolClipboard clipboard(runner, clipboard_tools_for("", ":0"), nullptr);
    // Exit status 1 with this message means there is no text to paste. The result is nullopt, and
    // the tool's words do not turn up as pasted text.
    EXPECT_EQ(clipboard.get_text(), std::nullopt);
}

}  // namespace
}  // namespace kalvo
