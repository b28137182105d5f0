// Linux: start the first available browser command with posix_spawn (an
// argument vector, no shell) in a session of its own, so it outlives the
// program and gets no signals meant for it. A detached thread reaps it.
#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/open_link.hpp"

extern char** environ;

namespace kalvo {

namespace {

bool is_executable_file(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// The program's full path: as given when it holds a slash, else the first
// match on PATH. Empty when there is none.
std::filesystem::path find_program(const std::string& name) {
    if (name.find('/') != std::string::npos) return is_executable_file(name) ? name : "";
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= dirs.size()) {
        std::size_t colon = std::min(dirs.find(':', at), dirs.size());
        std::string_view dir = dirs.substr(at, colon - at);
        std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (is_executable_file(candidate)) return candidate;
        at = colon + 1;
    }
    return {};
}

bool spawn_detached(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // The window's input is not the browser's business.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int failed = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

OpenLinkOutcome open_link(std::string_view address) {
    if (!is_openable_address(address)) return OpenLinkOutcome::RefusedAddress;
    std::optional<std::string> browser;
    if (const char* env = std::getenv("BROWSER"); env != nullptr && *env != '\0') browser = env;
    for (const std::vector<std::string>& command : opener_commands(browser, address)) {
        std::filesystem::path program = find_program(command.front());
        if (program.empty()) continue;
        return spawn_detached(program, command) ? OpenLinkOutcome::Opened : OpenLinkOutcome::LaunchFailed;
    }
    return OpenLinkOutcome::NoOpener;
}

}  // namespace kalvo
#endif
