// Font lookup on Windows: the fonts Windows ships in its fonts folder
// (Malgun Gothic for Korean), each checked through DirectWrite to have the
// characters its role needs.
#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <dwrite.h>
#include <shlobj.h>

#include <filesystem>
#include <span>
#include <utility>
#include <vector>

#include "platform/font_lookup.hpp"
#include "platform/utf8_path.hpp"

namespace kalvo {
namespace {

// Releases a COM interface when it goes out of scope.
template <class Interface>
struct ComRef {
    Interface* p = nullptr;
    ~ComRef() {
        if (p != nullptr) p->Release();
    }
    // Gives COM calls the address to fill in. Use it on an empty reference: an interface already
    // held would be overwritten without being released.
    Interface** out() { return &p; }
    Interface* operator->() const { return p; }
};

std::filesystem::path fonts_folder() {
    PWSTR known = nullptr;
    std::filesystem::path folder = L"C:\\Windows\\Fonts";
    // The fixed path stays as the fallback when the lookup fails.
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &known)) && known) folder = known;
    // The buffer is the caller's to free whether or not the call succeeded; CoTaskMemFree accepts
    // null.
    CoTaskMemFree(known);
    return folder;
}

// Order is preference in these lists: find_font takes the first file that exists and covers the
// role.
constexpr const wchar_t* kKoreanFiles[] = {L"malgun.ttf", L"gulim.ttc", L"NanumGothic.ttf"};
constexpr const wchar_t* kMonoFiles[] = {L"consola.ttf", L"cour.ttf"};
constexpr const wchar_t* kSymbolFiles[] = {L"seguisym.ttf", L"segoeui.ttf"};
constexpr const wchar_t* kEmojiFiles[] = {L"seguisym.ttf"};

std::span<const wchar_t* const> candidate_files(FontRole role) {
    switch (role) {
        case FontRole::KoreanUi: return kKoreanFiles;
        case FontRole::Monospace: return kMonoFiles;
        case FontRole::Symbols: return kSymbolFiles;
        case FontRole::EmojiSymbols: return kEmojiFiles;
    }
    // Reached for a value outside the enum; the empty span makes find_font return none.
    return {};
}

}  // namespace

std::optional<FontFace> find_font(FontRole role) {
    const std::filesystem::path folder = fonts_folder();
    for (const wchar_t* name : candidate_files(role)) {
        // Index 0, so of a collection such as gulim.ttc the first face is the one tested and
        // returned.
        FontFace face{path_to_utf8(folder / name), 0};
        std::error_code error;
        // With the error_code overload a missing file gives false instead of an exception, and
        // DirectWrite is then not asked about it.
        if (std::filesystem::is_regular_file(folder / name, error) && font_covers(face, required_characters(role)))
            return face;
    }
    return std::nullopt;
}

// Read whole: the fonts are read once at start-up.
std::optional<FontFileBytes> FontFileBytes::open(const std::string& path) {
    std::optional<std::vector<unsigned char>> read = read_font_file(path);
    if (!read) return std::nullopt;
    FontFileBytes bytes;
    // mapped_ stays null on Windows, so data() and size() answer from this vector.
    bytes.read_ = std::move(*read);
    return bytes;
}

void FontFileBytes::release() { read_.clear(); }

// The buffer changes hands without a copy, so a pointer taken earlier from other.data() stays
// valid as long as the new object keeps it.
FontFileBytes::FontFileBytes(FontFileBytes&& other) noexcept : read_(std::move(other.read_)) {}

FontFileBytes& FontFileBytes::operator=(FontFileBytes&& other) noexcept {
    read_ = std::move(other.read_);
    return *this;
}

FontFileBytes::~FontFileBytes() { release(); }

// DirectWrite reads the face's character map: glyph index 0 means missing.
bool font_covers(const FontFace& face, std::span<const char32_t> chars) {
    ComRef<IDWriteFactory> factory;
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(factory.out()))))
        return false;
    const std::wstring path = path_from_utf8(face.path).wstring();
    ComRef<IDWriteFontFile> file;
    if (FAILED(factory->CreateFontFileReference(path.c_str(), nullptr, file.out()))) return false;
    BOOL supported = FALSE;
    DWRITE_FONT_FILE_TYPE file_type{};
    DWRITE_FONT_FACE_TYPE face_type{};
    UINT32 face_count = 0;
    // Analyze can succeed on a file DirectWrite cannot use, so supported is checked as well. A
    // file with one face accepts index 0 and refuses 1.
    if (FAILED(file->Analyze(&supported, &file_type, &face_type, &face_count)) || !supported ||
        face.index < 0 || static_cast<UINT32>(face.index) >= face_count)
        return false;
    ComRef<IDWriteFontFace> font;
    IDWriteFontFile* files[] = {file.p};
    if (FAILED(factory->CreateFontFace(face_type, 1, files, static_cast<UINT32>(face.index),
                                       DWRITE_FONT_SIMULATIONS_NONE, font.out())))
        return false;
    // One UTF-32 value per character, so 📋 (U+1F4CB) is a single entry and needs no surrogate
    // pair.
    std::vector<UINT32> code_points(chars.begin(), chars.end());
    std::vector<UINT16> glyphs(code_points.size());
    if (FAILED(font->GetGlyphIndices(code_points.data(), static_cast<UINT32>(code_points.size()), glyphs.data())))
        return false;
    // A missing character does not fail the call, so the glyphs must be inspected. If 'A' maps to
    // 36 and '0' to 0, the face is refused.
    for (UINT16 glyph : glyphs)
        if (glyph == 0) return false;
    return true;
}

}  // namespace kalvo
#endif
