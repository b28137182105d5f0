// Measures reading one workspace file the way the window restores its
// session: the time, the CPU and the peak memory beside the file's size.
// With --tree the first reader (a tree of the document, then the state) is
// measured instead, for comparison. One file per process, so the peak is
// that file's.
//   kalvo_read_workspace FILE [--tree]
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>

#include "../tests/session_tree_reader.hpp"
#include "app/persistence/session.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

namespace {

// Peak resident memory of this process in MB (Linux), or -1.
long peak_megabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6)) / 1024;
    return -1;
}

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kalvo_read_workspace FILE [--tree]\n");
        return 2;
    }
    const bool tree = argc > 2 && std::string_view(argv[2]) == "--tree";
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    std::error_code error;
    auto bytes = kalvo::read_whole_file(kalvo::path_from_utf8(argv[1]), error);
    if (!bytes) return 1;
    const std::size_t file_bytes = bytes->size();
    auto state = tree ? kalvo::oracle::read_session_state_through_tree(*bytes) : kalvo::read_session_state(*bytes);
    bytes.reset();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!state) {
        std::fprintf(stderr, "%s: refused\n", argv[1]);
        return 1;
    }
    const double file_mb = static_cast<double>(file_bytes) / (1 << 20);
    const long peak = peak_megabytes();
    std::printf("%s (%s reader): %.0f MB file, %zu groups, %zu patterns; read in %.2f s wall, %.2f s CPU; "
                "peak memory %ld MB (%.1fx the file)\n",
                argv[1], tree ? "tree" : "streaming", file_mb, state->groups.size(), state->patterns.size(), wall,
                cpu_seconds() - cpu_start, peak, static_cast<double>(peak) / file_mb);
    return 0;
}
