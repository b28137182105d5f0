// Many saves at once into one folder, on Windows (or under Wine): threads of
// this process replacing one shared file and files of their own, then
// kalvo-combine.exe processes doing the same with --output. Every save
// that reported success (commit() true, exit status 0) must have left the
// complete file. Concurrent saves also sweep each other's temporary files
// and hold each other's targets open while they check them.
//
//   kalvo_save_stress [--threads T] [--saves N] [--processes P] [--rounds R] KALVO_COMBINE.EXE
//
// Prints the counts; exits 1 when a successful save left no file or an
// incomplete one, or when no save succeeded at all.
#ifdef _WIN32
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"

namespace {

namespace fs = std::filesystem;

struct Tally {
    std::atomic<long> saves{0};
    std::atomic<long> failed{0};  // reported as failed: allowed, but listed
    std::atomic<long> lost{0};    // reported as done, file missing or incomplete
    std::mutex mutex;
    std::map<std::string, long> failures;  // message -> count
    std::map<std::string, long> losses;    // what was found -> count

    void failure(const std::string& message) {
        ++failed;
        std::lock_guard lock(mutex);
        ++failures[message];
    }
    void loss(const std::string& what, const std::optional<std::string>& seen, std::size_t expected) {
        ++lost;
        std::lock_guard lock(mutex);
        ++losses[what + (seen ? ": " + std::to_string(seen->size()) + " bytes of " + std::to_string(expected)
                              : ": missing")];
    }
    void print(const char* what) {
        std::printf("%s: %ld saves, %ld reported failed, %ld lost\n", what, saves.load(), failed.load(),
                    lost.load());
        for (const auto& [message, count] : failures) std::printf("  failed %ld x: %s\n", count, message.c_str());
        for (const auto& [found, count] : losses) std::printf("  LOST %ld x: %s\n", count, found.c_str());
    }
};

// The file's bytes, read with every kind of sharing so the reader stands in
// the way of other saves as little as Windows allows; nullopt when absent.
std::optional<std::string> read_shared(const fs::path& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char block[1 << 16];
    DWORD got = 0;
    while (ReadFile(h, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    CloseHandle(h);
    return bytes;
}

// A content whose size and bytes tell saves apart.
std::string content(int thread, int save) {
    std::string line = "thread " + std::to_string(thread) + " save " + std::to_string(save) + "\n";
    std::string text;
    while (text.size() < 4096u + static_cast<unsigned>(save % 97) * 131u) text += line;
    return text;
}

void save_in_threads(const fs::path& folder, int threads, int saves, Tally& tally) {
    const fs::path shared = folder / "shared.txt";
    const std::string shared_bytes = content(-1, 0);  // every thread writes the same to the shared file
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            const fs::path own = folder / ("own " + std::to_string(t) + ".txt");
            for (int i = 0; i < saves; ++i) {
                const bool to_shared = i % 2 == 0;
                const std::string bytes = to_shared ? shared_bytes : content(t, i);
                ++tally.saves;
                if (std::error_code error = kalvo::write_file_atomically(to_shared ? shared : own, bytes)) {
                    tally.failure(kalvo::error_description(error));
                    continue;
                }
                const auto seen = read_shared(to_shared ? shared : own);
                if (seen != bytes) tally.loss(to_shared ? "shared file" : "own file", seen, bytes.size());
            }
        });
    for (auto& w : workers) w.join();
}

// A workspace of 20,000 results of about 20 bytes: writing takes a few
// milliseconds, long enough for saves to overlap.
std::string workspace_json() {
    std::string a, b;
    for (int i = 0; i < 200; ++i) a += (i ? "\\n" : "") + std::string("alpha") + std::to_string(i);
    for (int i = 0; i < 100; ++i) b += (i ? "\\n" : "") + std::string("beta") + std::to_string(i);
    return "{\"groups\":[{\"name\":\"a\",\"text\":\"" + a + "\"},{\"name\":\"b\",\"text\":\"" + b +
           "\"}],\"patterns\":[[0,1]],\"separator\":\" \",\"prefix\":\"\",\"suffix\":\"\","
           "\"dedup_enabled\":false,\"sort_enabled\":false}";
}

struct Child {
    HANDLE process = nullptr;
    fs::path output;
    fs::path messages;
};

Child start_combine(const fs::path& combine, const fs::path& workspace, const fs::path& output,
                    const fs::path& messages) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE err = CreateFileW(messages.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = err;
    startup.hStdError = err;
    std::wstring command = L"\"" + combine.native() + L"\" \"" + workspace.native() + L"\" --output \"" +
                           output.native() + L"\"";
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &info);
    CloseHandle(err);
    if (!started) return {};
    CloseHandle(info.hThread);
    return {info.hProcess, output, messages};
}

void save_in_processes(const fs::path& folder, const fs::path& combine, int processes, int rounds,
                       Tally& tally) {
    const fs::path workspace = folder / "workspace.json";
    kalvo::write_file_atomically(workspace, workspace_json());
    const fs::path reference = folder / "reference.txt";
    Child first = start_combine(combine, workspace, reference, folder / "reference.err");
    if (first.process == nullptr) {
        tally.failure("cannot start " + kalvo::path_to_utf8(combine));
        return;
    }
    WaitForSingleObject(first.process, INFINITE);
    CloseHandle(first.process);
    const std::optional<std::string> expected = read_shared(reference);
    if (!expected || expected->empty()) {
        tally.failure("the reference run wrote nothing");
        return;
    }
    for (int round = 0; round < rounds; ++round) {
        std::vector<Child> children;
        for (int p = 0; p < processes; ++p) {
            // Half of them replace one file together, the others a file each.
            const fs::path output = folder / (p % 2 == 0 ? std::string("cli shared.txt")
                                                         : "cli " + std::to_string(p) + ".txt");
            children.push_back(start_combine(combine, workspace, output, folder / ("cli " + std::to_string(p) + ".err")));
        }
        for (Child& child : children) {
            ++tally.saves;
            if (child.process == nullptr) {
                tally.failure("cannot start kalvo-combine.exe");
                continue;
            }
            WaitForSingleObject(child.process, INFINITE);
            DWORD status = 1;
            GetExitCodeProcess(child.process, &status);
            CloseHandle(child.process);
            if (status != 0) {
                std::string message = read_shared(child.messages).value_or("");
                while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
                tally.failure("exit " + std::to_string(status) + ": " + message);
                continue;
            }
            const auto seen = read_shared(child.output);
            if (seen != expected) tally.loss(kalvo::path_to_utf8(child.output.filename()), seen, expected->size());
        }
    }
}

int run(int argc, char** argv) {
    int threads = 8, saves = 200, processes = 6, rounds = 10;
    fs::path combine;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto number = [&](int& into) { into = i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--threads") number(threads);
        else if (arg == "--saves") number(saves);
        else if (arg == "--processes") number(processes);
        else if (arg == "--rounds") number(rounds);
        else combine = kalvo::path_from_utf8(std::string(arg));
    }
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path() / ("kalvo save stress " + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder, ec);
    Tally in_threads, in_processes;
    save_in_threads(folder, threads, saves, in_threads);
    in_threads.print("threads");
    if (!combine.empty()) {
        save_in_processes(folder, combine, processes, rounds, in_processes);
        in_processes.print("kalvo-combine processes");
    }
    // No temporary file may outlive the saves that made it.
    long stray = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().native().find(L".kalvo-tmp-") != std::wstring::npos) ++stray;
    std::printf("temporary files left: %ld\n", stray);
    fs::remove_all(folder, ec);
    const long lost = in_threads.lost + in_processes.lost;
    const long done = in_threads.saves + in_processes.saves - in_threads.failed - in_processes.failed;
    return lost == 0 && done > 0 && stray == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
#else
int main() { return 77; }
#endif
