// Arguments and standard output on POSIX systems: already UTF-8 and binary.
#ifndef _WIN32
#include "platform/command_line.hpp"

namespace kalvo {

Utf8Arguments::Utf8Arguments(int argc, char** argv) : texts_(argv, argv + argc) {
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
}

void use_exact_standard_output() {}

}  // namespace kalvo
#endif
