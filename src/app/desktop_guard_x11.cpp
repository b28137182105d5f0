// X11 and POSIX signals. Xlib's handlers and signal handlers are plain C
// callbacks without a user pointer, so the guard's state lives in this
// file's statics; only one guard exists at a time.
//
// Signals: the handler only writes one byte to a pipe (async-signal-safe);
// a watcher thread reads it and pushes SDL_QUIT, which wakes the event loop
// from its wait. No file is touched inside the handler.
#ifndef _WIN32
#include "app/desktop_guard.hpp"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace kalvo {
namespace {

constexpr std::array<int, 3> kQuitSignals{SIGTERM, SIGHUP, SIGINT};
constexpr char kQuitByte = 'q';
constexpr char kWakeByte = 'w';
constexpr char kStopByte = 's';

struct GuardState {
    std::function<void()> save_before_exit;
    int pipe_read = -1;
    int pipe_write = -1;
    std::thread watcher;
    std::array<struct sigaction, kQuitSignals.size()> previous_actions{};
    XErrorHandler previous_error_handler = nullptr;
    XIOErrorHandler previous_io_error_handler = nullptr;
    std::mutex refused_mutex;
    std::optional<std::string> refused_clipboard;
};

GuardState* g_state = nullptr;
volatile int g_signal_pipe = -1;  // read by the signal handler

void send_to_watcher(char byte) {
    if (g_signal_pipe >= 0) {
        const ssize_t ignored = ::write(g_signal_pipe, &byte, 1);  // a full pipe already holds a wake-up
        (void)ignored;
    }
}

void on_quit_signal(int) {
    const int saved_errno = errno;
    send_to_watcher(kQuitByte);
    errno = saved_errno;
}

int on_x_error(Display* display, XErrorEvent* error) {
    char description[256] = "";
    XGetErrorText(display, error->error_code, description, sizeof description);
    std::fprintf(stderr, "X error ignored: %s (request %d.%d)\n", description, error->request_code,
                 error->minor_code);
    // The clipboard text goes out as one request as large as the text;
    // nothing else the program sends is large enough to be refused for its
    // size. (The request code of such an error is unreliable: the server
    // may have lost its place in the oversized request.)
    if ((error->error_code == BadLength || error->error_code == BadAlloc) && g_state != nullptr) {
        {
            std::lock_guard lock(g_state->refused_mutex);
            // "BadLength (poly request too large or internal Xlib length
            // error)": the name alone fits a toast.
            std::string name(description);
            g_state->refused_clipboard = name.substr(0, name.find(" ("));
        }
        // Xlib may not be called from here; the watcher wakes the loop.
        send_to_watcher(kWakeByte);
    }
    return 0;
}

int on_x_io_error(Display*) {
    std::fprintf(stderr, "Error: the display connection was lost; the session is saved before exiting\n");
    if (g_state != nullptr && g_state->save_before_exit) {
        // Once only, even if saving touched the display again.
        auto save = std::exchange(g_state->save_before_exit, nullptr);
        save();
    }
    // Xlib would end the process after this handler anyway; atexit
    // handlers and destructors would only reach for the lost display.
    std::_Exit(1);
}

void watch_pipe(int fd) {
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStopByte) return;
        SDL_Event event{};
        event.type = byte == kQuitByte ? SDL_QUIT : SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
}

}  // namespace

DesktopGuard::DesktopGuard(std::function<void()> save_before_exit) {
    auto* state = new GuardState;
    state->save_before_exit = std::move(save_before_exit);
    g_state = state;
    state->previous_error_handler = XSetErrorHandler(on_x_error);
    state->previous_io_error_handler = XSetIOErrorHandler(on_x_io_error);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;  // signals keep their previous handlers
    state->pipe_read = fds[0];
    state->pipe_write = fds[1];
    g_signal_pipe = fds[1];
    state->watcher = std::thread(watch_pipe, fds[0]);
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
        sigaction(kQuitSignals[i], &action, &state->previous_actions[i]);
}

std::optional<std::string> DesktopGuard::take_refused_clipboard() {
    if (g_state == nullptr) return std::nullopt;
    std::lock_guard lock(g_state->refused_mutex);
    return std::exchange(g_state->refused_clipboard, std::nullopt);
}

DesktopGuard::~DesktopGuard() {
    GuardState* state = g_state;
    if (state == nullptr) return;
    if (state->pipe_write >= 0) {
        for (std::size_t i = 0; i < kQuitSignals.size(); ++i)
            sigaction(kQuitSignals[i], &state->previous_actions[i], nullptr);
        g_signal_pipe = -1;
        const ssize_t ignored = ::write(state->pipe_write, &kStopByte, 1);
        (void)ignored;
        state->watcher.join();
        ::close(state->pipe_read);
        ::close(state->pipe_write);
    }
    XSetErrorHandler(state->previous_error_handler);
    XSetIOErrorHandler(state->previous_io_error_handler);
    g_state = nullptr;
    delete state;
}

}  // namespace kalvo
#endif
