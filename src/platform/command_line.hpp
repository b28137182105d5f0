// The program's arguments as UTF-8, and standard output fit for exact bytes.
#pragma once

#include <string>
#include <vector>

namespace kalvo {

// The arguments (program name first) as UTF-8 text. On Windows they are
// taken from the UTF-16 command line, since `argv` holds them in the ANSI
// code page, which cannot carry every Korean file name.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    int count() const { return static_cast<int>(pointers_.size()) - 1; }
    // argv-style: `count()` texts followed by a null pointer.
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// Standard output carries bytes unchanged (Windows would otherwise turn
// every LF into CR LF), and a console shows UTF-8 text as such.
void use_exact_standard_output();

}  // namespace kalvo
