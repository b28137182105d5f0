// POSIX: posix_spawnp and a poll loop over the child's three pipes.
#ifndef _WIN32
#include "platform/process_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace kalvo {

namespace {

constexpr int kPollMs = 20;

struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    static void close_fd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~Pipe() {
        close_fd(read);
        close_fd(write);
    }
};

// SIGPIPE is held back while writing to a child that may have quit, so a
// broken pipe is an EPIPE here and not the end of the program.
class SigpipeBlock {
public:
    SigpipeBlock() {
        sigset_t pipe_only;
        sigemptyset(&pipe_only);
        sigaddset(&pipe_only, SIGPIPE);
        sigpending(&before_);
        pthread_sigmask(SIG_BLOCK, &pipe_only, &old_);
    }
    ~SigpipeBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) && !sigismember(&before_, SIGPIPE)) {
            sigset_t pipe_only;
            sigemptyset(&pipe_only);
            sigaddset(&pipe_only, SIGPIPE);
            const timespec zero{};
            sigtimedwait(&pipe_only, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

private:
    sigset_t old_{};
    sigset_t before_{};
};

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what is there; false at end of stream or error.
bool drain(int fd, std::string& into) {
    std::array<char, 65536> block;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n > 0) {
            into.append(block.data(), static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

bool feeds_input(const ProcessRequest& request) { return request.feed_input || request.input_blocks; }

// Bytes were read from a pipe: `into` grew.
bool drain_progress(int fd, std::string& into, bool& open) {
    const std::size_t before = into.size();
    if (!drain(fd, into)) open = false;
    return into.size() != before;
}

// The standard input to feed: `input` whole, or the request's blocks.
class InputFeed {
public:
    explicit InputFeed(const ProcessRequest& request) : request_(request) {
        if (!request.input_blocks) block_ = request.input;
        else block_ = request.input_blocks();
    }
    // Writes what the pipe takes now; true when any byte went in.
    // `done` becomes true once everything is written, `broken` when the
    // program closed its input.
    bool write_some(int fd, bool& done, bool& broken) {
        bool moved = false;
        for (;;) {
            if (written_ == block_.size()) {
                if (!request_.input_blocks || block_.empty()) {
                    done = true;
                    return moved;
                }
                block_ = request_.input_blocks();
                written_ = 0;
                continue;
            }
            const ssize_t n = ::write(fd, block_.data() + written_, block_.size() - written_);
            if (n > 0) {
                written_ += static_cast<std::size_t>(n);
                moved = true;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) broken = true;  // EPIPE
                return moved;
            }
        }
    }

private:
    const ProcessRequest& request_;
    std::string_view block_;
    std::size_t written_ = 0;
};

struct Child {
    pid_t pid = -1;
    Pipe in, out, err;
};

bool spawn(const ProcessRequest& request, Child& child, ProcessResult& result) {
    if (request.argv.empty()) {
        result.start_error = "no program given";
        return false;
    }
    if (!child.in.open() || !child.out.open() || !child.err.open()) {
        result.start_error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (feeds_input(request)) {
        posix_spawn_file_actions_adddup2(&actions, child.in.read, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, child.out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, child.err.write, 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The window's display, GL and bus connections are none of the helper's
    // business, whether or not their libraries marked them close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    std::vector<char*> argv;
    for (const std::string& arg : request.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result.start = rc == ENOENT ? ProcessResult::Start::NotFound : ProcessResult::Start::Failed;
        result.start_error = std::strerror(rc);
        return false;
    }
    result.start = ProcessResult::Start::Started;
    Pipe::close_fd(child.in.read);
    Pipe::close_fd(child.out.write);
    Pipe::close_fd(child.err.write);
    if (!feeds_input(request)) Pipe::close_fd(child.in.write);
    for (int fd : {child.in.write, child.out.read, child.err.read})
        if (fd >= 0) set_nonblocking(fd);
    return true;
}

// Asks the program to end, as a desktop does, and ends it for good if it
// has not within a moment.
void end_child(pid_t pid) {
    constexpr int kGraceMs = 200;
    kill(pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < kGraceMs; waited += kPollMs) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        poll(nullptr, 0, kPollMs);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

void record_status(int status, ProcessResult& result) {
    result.exited = WIFEXITED(status);
    if (result.exited) result.exit_status = WEXITSTATUS(status);
}

}  // namespace

ProcessResult PosixProcessRunner::run(const ProcessRequest& request) {
    ProcessResult result;
    Child child;
    SigpipeBlock no_sigpipe;
    if (!spawn(request, child, result)) return result;

    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + request.timeout;
    InputFeed feed(request);
    for (;;) {
        std::array<pollfd, 3> fds{};
        nfds_t count = 0;
        for (int fd : {child.out.read, child.err.read})
            if (fd >= 0) fds[count++] = {fd, POLLIN, 0};
        if (child.in.write >= 0) fds[count++] = {child.in.write, POLLOUT, 0};
        if (count > 0) poll(fds.data(), count, kPollMs);
        else poll(nullptr, 0, kPollMs);

        bool progress = false;
        bool open = true;
        if (child.out.read >= 0) {
            progress = drain_progress(child.out.read, result.output, open) || progress;
            if (!open) Pipe::close_fd(child.out.read);
        }
        open = true;
        if (child.err.read >= 0) {
            progress = drain_progress(child.err.read, result.errors, open) || progress;
            if (!open) Pipe::close_fd(child.err.read);
        }
        if (child.in.write >= 0) {
            bool done = false, broken = false;
            progress = feed.write_some(child.in.write, done, broken) || progress;
            if (done || broken) Pipe::close_fd(child.in.write);
        }
        if (progress) deadline = Clock::now() + request.timeout;

        int status = 0;
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) {
            record_status(status, result);
            // Whatever it wrote before exiting is in the pipes; a child it
            // left behind may keep them open, so this does not wait for EOF.
            if (child.out.read >= 0) drain(child.out.read, result.output);
            if (child.err.read >= 0) drain(child.err.read, result.errors);
            return result;
        }
        if (request.timeout.count() > 0 && Clock::now() >= deadline) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            result.timed_out = true;
            return result;
        }
        if (request.while_waiting) request.while_waiting();
        if (request.stop_waiting && request.stop_waiting()) {
            end_child(child.pid);
            result.stopped = true;
            return result;
        }
    }
}

}  // namespace kalvo
#endif
