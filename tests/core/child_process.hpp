// Child processes for the crash tests: a function or a program run in a
// forked child (optionally under a file-size limit, with its standard
// output and error sent to files), killed at a chosen moment or waited for.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kalvo::test {

struct ChildSetup {
    std::optional<std::string> stdout_path;  // opened for writing (truncated)
    bool stdout_append = false;              // opened with O_APPEND instead
    std::optional<std::string> stderr_path;
    // Writes beyond this many bytes fail with EFBIG, as on a full disk
    // (SIGXFSZ is ignored so the write returns the error).
    std::optional<rlim_t> file_size_limit;
};

class Child {
public:
    // Runs `body` in a forked child, which exits with its return value.
    static Child fork_function(const ChildSetup& setup, const std::function<int()>& body) {
        Child child;
        child.pid_ = ::fork();
        if (child.pid_ == 0) {
            prepare(setup);
            ::_exit(body());
        }
        return child;
    }
    static Child spawn(const ChildSetup& setup, std::vector<std::string> args) {
        return fork_function(setup, [&]() {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            return 127;
        });
    }

    // The exit status, or 128 + signal number.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int kill_after(std::chrono::microseconds delay) {
        std::this_thread::sleep_for(delay);
        ::kill(pid_, SIGKILL);
        return wait();
    }
    pid_t pid() const { return pid_; }

private:
    static void prepare(const ChildSetup& setup) {
        auto redirect = [](const std::optional<std::string>& path, int fd, bool append) {
            if (!path) return;
            int opened = ::open(path->c_str(), O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0600);
            if (opened >= 0) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        };
        redirect(setup.stdout_path, 1, setup.stdout_append);
        redirect(setup.stderr_path, 2, false);
        if (setup.file_size_limit) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{*setup.file_size_limit, *setup.file_size_limit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
    }
    pid_t pid_ = -1;
};

}  // namespace kalvo::test
