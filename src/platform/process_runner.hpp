// Starting a helper program (a file dialog, a clipboard tool) with an
// argument vector, never through a shell: no user text can change what is
// run. The result carries what is needed to tell a cancelled dialog from a
// missing or broken program: how it started, its exit status and both
// output streams.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

struct ProcessRequest {
    std::vector<std::string> argv;   // argv[0] is looked up in PATH
    bool feed_input = false;         // write `input` to standard input, then close it
    std::string_view input;          // must outlive the call
    // When set, standard input is fed from the blocks this gives, one after
    // the other, until it gives an empty one (then `feed_input` and `input`
    // are not used). A block stays valid until the next call. A text of
    // hundreds of megabytes is thus never held whole.
    std::function<std::string_view()> input_blocks;
    // How long the program may go without taking input, giving output or
    // ending before it is stopped: a slow but working transfer of a big
    // text is never cut off, a program that hangs is. 0: wait as long as it
    // takes (a dialog the user is looking at).
    std::chrono::milliseconds timeout{0};
    // Called about every 20 ms while the program runs, so the caller's
    // window keeps answering its desktop.
    std::function<void()> while_waiting;
    // Asked after each while_waiting call: true ends the program at once
    // (the window is quitting and must not wait for a dialog).
    std::function<bool()> stop_waiting;
};

struct ProcessResult {
    enum class Start : std::uint8_t { Started, NotFound, Failed } start = Start::Failed;
    bool exited = false;       // ended by exit(); otherwise a signal or the timeout
    int exit_status = -1;      // when `exited`
    bool timed_out = false;    // stopped by us after `timeout` without progress
    bool stopped = false;      // ended by us because stop_waiting asked
    std::string output;        // standard output
    std::string errors;        // standard error
    std::string start_error;   // the system's description when it did not start
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const ProcessRequest& request) = 0;
};

#ifndef _WIN32
// posix_spawnp with pipes for the three standard streams. A program that
// leaves a child behind holding the pipes (xclip, wl-copy serve the
// clipboard from the background) is done when it exits; its output is
// read up to that moment.
class PosixProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const ProcessRequest& request) override;
};
#endif

}  // namespace kalvo
