// CP949 conversions through glibc's iconv.
#ifndef _WIN32
#include "platform/text_encoding.hpp"

#include <cerrno>
#include <iconv.h>

namespace kalvo {
namespace {

// Converts text between CP949 and UTF-8 with one iconv descriptor per call, both public functions
// differing only in the names they pass. The loop runs until the input is used up, growing the
// output when it fills, and hands back a result only if every byte converted. Empty input skips
// the loop and gives an empty string, not nullopt.
std::optional<std::string> convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(in.size() * 2 + 16);  // CP949 <-> UTF-8 grows at most 3/2
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char* dst = out.data();
    std::size_t dst_left = out.size();
    bool ok = true;
    while (src_left > 0) {
        if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            const std::size_t used = out.size() - dst_left;
            out.resize(out.size() * 2);
            // Resizing may move the buffer, so dst is rebuilt from the byte count already written;
            // src has advanced past what was converted, so the loop resumes there.
            dst = out.data() + used;
            dst_left = out.size() - used;
            continue;
        }
        ok = false;  // EILSEQ or EINVAL: a character without a form, or a cut sequence
        break;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - dst_left);
    return out;
}

}  // namespace

std::optional<std::string> cp949_to_utf8(std::string_view bytes) { return convert("UTF-8", "CP949", bytes); }
std::optional<std::string> utf8_to_cp949(std::string_view text) { return convert("CP949", "UTF-8", text); }

}  // namespace kalvo
#endif
