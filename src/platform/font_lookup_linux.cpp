// Font lookup through fontconfig: the best match for each role's pattern
// whose character set really covers what the role needs (a match for
// "sans-serif:lang=ko" may still be a Latin font when no Korean font is
// installed).
#ifndef _WIN32
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/font_lookup.hpp"

namespace kalvo {
namespace {

const char* role_pattern(FontRole role) {
    switch (role) {
        case FontRole::KoreanUi: return "sans-serif:lang=ko";
        case FontRole::Monospace: return "monospace";
        case FontRole::Symbols: return "DejaVu Sans";
        case FontRole::EmojiSymbols: return "Symbola";
    }
    return "sans-serif";
}

bool charset_covers(FcCharSet* set, std::span<const char32_t> chars) {
    for (char32_t c : chars)
        if (!FcCharSetHasChar(set, c)) return false;
    return true;
}

// The font's file when it is an outline font ImGui can read and has every
// character of `needed`.
std::optional<FontFace> covering_face(FcPattern* font, std::span<const char32_t> needed) {
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return std::nullopt;
    if (!charset_covers(charset, needed)) return std::nullopt;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    std::string path(reinterpret_cast<const char*>(file));
    if (!path.ends_with(".ttf") && !path.ends_with(".ttc") && !path.ends_with(".otf")) return std::nullopt;
    return FontFace{std::move(path), index};
}

}  // namespace

std::optional<FontFace> find_font(FontRole role) {
    // FcInit loads the system configuration once per process; the later
    // look-ups reuse it (loading it costs tens of milliseconds each time).
    if (FcInit() == FcFalse) return std::nullopt;
    FcConfig* config = FcConfigReference(nullptr);
    if (config == nullptr) return std::nullopt;
    std::optional<FontFace> found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(role_pattern(role)));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        std::span<const char32_t> needed = required_characters(role);
        // The best match usually covers the role's characters; otherwise the
        // sorted candidates are tried, best first, so a Latin fallback never
        // passes for a Korean font. Sorting every installed font is the slow
        // path, taken only when the best match falls short.
        FcPattern* best = FcFontMatch(config, pattern, &result);
        if (best != nullptr) {
            found = covering_face(best, needed);
            FcPatternDestroy(best);
        }
        FcFontSet* candidates = found ? nullptr : FcFontSort(config, pattern, FcFalse, nullptr, &result);
        for (int i = 0; candidates != nullptr && i < candidates->nfont && !found; ++i)
            found = covering_face(candidates->fonts[i], needed);
        if (candidates != nullptr) FcFontSetDestroy(candidates);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
}

std::optional<FontFileBytes> FontFileBytes::open(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return std::nullopt;
    FontFileBytes bytes;
    bytes.mapped_ = static_cast<const unsigned char*>(mapped);
    bytes.mapped_size_ = static_cast<std::size_t>(info.st_size);
    return bytes;
}

void FontFileBytes::release() {
    if (mapped_ != nullptr) ::munmap(const_cast<unsigned char*>(mapped_), mapped_size_);
    mapped_ = nullptr;
    mapped_size_ = 0;
    read_.clear();
}

FontFileBytes::FontFileBytes(FontFileBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)),
      mapped_size_(std::exchange(other.mapped_size_, 0)),
      read_(std::move(other.read_)) {}

FontFileBytes& FontFileBytes::operator=(FontFileBytes&& other) noexcept {
    if (this != &other) {
        release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        mapped_size_ = std::exchange(other.mapped_size_, 0);
        read_ = std::move(other.read_);
    }
    return *this;
}

FontFileBytes::~FontFileBytes() { release(); }

bool font_covers(const FontFace& face, std::span<const char32_t> chars) {
    int count = 0;
    FcBlanks* blanks = nullptr;
    FcCharSet* charset = nullptr;
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(face.path.c_str()), face.index, blanks,
                                         &count);
    if (pattern == nullptr) return false;
    bool covers = FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch &&
                  charset_covers(charset, chars);
    FcPatternDestroy(pattern);
    return covers;
}

}  // namespace kalvo
#endif
