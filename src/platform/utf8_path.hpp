// Paths and UTF-8 text. Every file name the program handles is UTF-8 text;
// a std::filesystem::path built from a plain std::string would be read in
// the Windows ANSI code page instead, so Korean names would be mangled or
// refused. These two functions are the only crossings between the two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvo {

inline std::filesystem::path path_from_utf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string path_to_utf8(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace kalvo
