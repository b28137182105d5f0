// Arguments and standard output on Windows.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <cstdio>

#include "platform/command_line.hpp"
#include "platform/windows_text.hpp"

namespace kalvo {

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
    int wide_count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &wide_count);
    if (wide != nullptr) {
        for (int i = 0; i < wide_count; ++i) texts_.push_back(utf8_from_wide(wide[i]));
        LocalFree(wide);
    } else {
        // Without the wide command line, argv is taken as it stands.
        texts_.assign(argv, argv + argc);
    }
    // Pointers are taken only once texts_ is complete: a growing vector moves its strings, and the
    // characters of short ones move with them.
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

void use_exact_standard_output() {
    // Bytes already buffered go out under the old mode before it changes.
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

}  // namespace kalvo
#endif
