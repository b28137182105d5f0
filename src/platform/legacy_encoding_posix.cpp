// CP949 through the C library's iconv.
#ifndef _WIN32
#include "platform/legacy_encoding.hpp"

#include <iconv.h>

#include <cerrno>

namespace kalvo {

std::optional<std::string> utf8_from_cp949(std::string_view bytes) {
    iconv_t converter = iconv_open("UTF-8", "CP949");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(bytes.size() * 2 + 16);  // a CP949 character of 1 or 2 bytes is at most 3 in UTF-8
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    const std::size_t result = iconv(converter, &in, &in_left, &to, &out_left);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace kalvo
#endif
