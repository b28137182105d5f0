// Font atlas of the window: the Korean UI font at every size the program
// draws at, DejaVu-style symbols merged in, a monospace font for results,
// and FreeType-rasterised glyphs for characters above U+FFFF stored at
// private-use code points (ImWchar is 16 bits wide here).
#include "ui/fonts.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include "app/combinator_app.hpp"
#include "platform/font_lookup.hpp"
#include "ui/text/utf8.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {
namespace {

// Glyphs of characters above U+FFFF live at private-use code points counted
// down from here; the first three are the button emoji, fixed so that
// display_text needs no library.
constexpr char32_t kAstralTop = 0xF8FE;
constexpr std::size_t kAstralMax = 2048;
constexpr char32_t kButtonEmoji[] = {U'📋', U'💾', U'📂'};

// Owner tag of the context hook through which text fields find the library.
constexpr ImGuiID kHookOwner = 0x6B616C76;

constexpr const char* kUiFontPrefix = "kalvo-ui-";
constexpr const char* kMonoFontName = "kalvo-mono";

bool name_starts(const ImFont* font, const char* prefix) {
    return font->ConfigData != nullptr && std::strncmp(font->ConfigData->Name, prefix, std::strlen(prefix)) == 0;
}

struct PendingGlyph {
    int rect = 0;
    ImFont* font = nullptr;
    ImWchar code = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;
};

// One glyph of the emoji face at the pixel height ImGui's FreeType builder
// uses for the text fonts (real dimension = size), so it sits in the line.
std::optional<PendingGlyph> rasterise(FT_Face face, char32_t c, float size) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(size * 64.0f);
    if (FT_Request_Size(face, &request) != 0) return std::nullopt;
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return std::nullopt;
    PendingGlyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.alpha.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        std::memcpy(glyph.alpha.data() + static_cast<std::size_t>(y) * glyph.width, bitmap.buffer + y * bitmap.pitch,
                    static_cast<std::size_t>(glyph.width));
    return glyph;
}

}  // namespace

FontLibrary::~FontLibrary() {
    if (emoji_face_ != nullptr) FT_Done_Face(emoji_face_);
    if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
}

// A file that is no font (or a face index past the collection) would make
// the whole atlas build fail: it is checked with FreeType first and left out.
std::optional<FontLibrary::FontFile> FontLibrary::load(const FontFinder& finder, FontRole role) const {
    std::optional<FontFace> face = finder(role);
    if (!face || freetype_ == nullptr) return std::nullopt;
    std::optional<FontFileBytes> bytes = FontFileBytes::open(face->path);
    if (!bytes) return std::nullopt;
    FT_Face opened = nullptr;
    if (FT_New_Memory_Face(freetype_, bytes->data(), static_cast<FT_Long>(bytes->size()), face->index, &opened) != 0)
        return std::nullopt;
    FT_Done_Face(opened);
    return FontFile{std::move(*bytes), face->index};
}

void FontLibrary::initialise(ImGuiIO& io) { initialise(io, find_font); }

void FontLibrary::initialise(ImGuiIO& io, const FontFinder& finder) {
    if (freetype_ == nullptr && FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
    if (emoji_face_ != nullptr) FT_Done_Face(emoji_face_);  // before the bytes it reads go
    emoji_face_ = nullptr;
    korean_ = load(finder, FontRole::KoreanUi);
    mono_ = load(finder, FontRole::Monospace);
    symbols_ = load(finder, FontRole::Symbols);
    emoji_ = load(finder, FontRole::EmojiSymbols);
    if (emoji_ && FT_New_Memory_Face(freetype_, emoji_->bytes.data(), static_cast<FT_Long>(emoji_->bytes.size()),
                                     emoji_->index, &emoji_face_) != 0)
        emoji_face_ = nullptr;

    for (char32_t c = 0x20; c < 0x7F; ++c) want(c);
    // Hangul compatibility jamo: the first pre-edit of every syllable typed
    // through an input method, so typing does not wait for a rebuild at
    // every first consonant.
    for (char32_t c = 0x3131; c <= 0x318E; ++c) want(c);
    want(U'…');       // ImGui's ellipsis for clipped labels
    want(U'\uFFFD');  // fallback glyph
    for (std::string_view t : text::kAllUiTexts) note_text(t);
    // The button emoji keep their fixed slots even where no font has them,
    // so display_text's fixed code points always name the right glyph.
    for (char32_t c : kButtonEmoji)
        if (astral_code_.emplace(c, static_cast<ImWchar>(kAstralTop - astral_.size())).second) astral_.push_back(c);

    link_.attach(this, kHookOwner);
    build(io);
}

void FontLibrary::want(char32_t c) {
    std::uint64_t bit = std::uint64_t{1} << (c & 63);
    std::uint64_t& word = wanted_[c >> 6];
    if ((word & bit) == 0) {
        word |= bit;
        dirty_ = true;
    }
}

void FontLibrary::note_astral(char32_t c) {
    if (astral_code_.contains(c)) return;
    bool drawable = emoji_face_ != nullptr && astral_.size() < kAstralMax && FT_Get_Char_Index(emoji_face_, c) != 0;
    if (!drawable) {
        astral_code_.emplace(c, 0);
        return;
    }
    astral_code_.emplace(c, static_cast<ImWchar>(kAstralTop - astral_.size()));
    astral_.push_back(c);
    dirty_ = true;
}

void FontLibrary::note_text(std::string_view utf8) {
    // Runs every frame over all the workspace text: ASCII is always baked,
    // and a known character costs one bit test.
    const std::size_t n = utf8.size();
    for (std::size_t at = 0; at < n;) {
        unsigned char b = static_cast<unsigned char>(utf8[at]);
        if (b < 0x80) {
            ++at;
            continue;
        }
        text::Decoded d = text::decode_utf8(utf8, at);
        at += d.size;
        if (!d.valid) continue;
        if (d.code > 0xFFFF) {
            note_astral(d.code);
        } else if ((wanted_[d.code >> 6] & (std::uint64_t{1} << (d.code & 63))) == 0) {
            want(d.code);
        }
    }
}

void FontLibrary::note_app_text(const CombinatorApp& app) {
    for (const GroupData& group : app.workspace.groups) {
        note_text(group.name);
        note_text(group.text);
    }
    const CombineOptions& options = app.workspace.options;
    for (const std::string* s : {&options.separator, &options.prefix, &options.suffix, &options.include_filter,
                                 &options.exclude_filter, &app.settings.default_separator})
        note_text(*s);
    if (app.status_message) note_text(*app.status_message);
    if (app.settings.last_save_dir) note_text(*app.settings.last_save_dir);
}

bool FontLibrary::rebuild_if_needed(ImGuiIO& io) {
    if (!dirty_) return false;
    build(io);
    return true;
}

ImWchar FontLibrary::glyph_code_for(char32_t c) const {
    auto found = astral_code_.find(c);
    return found == astral_code_.end() ? 0 : found->second;
}

const FontLibrary* FontLibrary::of_current_context() {
    return static_cast<const FontLibrary*>(ContextLink::find(kHookOwner));
}

void FontLibrary::build(ImGuiIO& io) {
    auto start = std::chrono::steady_clock::now();
    ImFontAtlas* atlas = io.Fonts;
    atlas->Clear();
    atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;

    ImFontGlyphRangesBuilder ranges;
    for (std::size_t w = 0; w < wanted_.size(); ++w)
        for (std::uint64_t bits = wanted_[w]; bits != 0; bits &= bits - 1)
            ranges.AddChar(static_cast<ImWchar>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    ranges_.clear();
    ranges.BuildRanges(&ranges_);

    // Added as owned, or ImGui would copy the whole file for every size
    // (most of a rebuild's time); ownership is withdrawn right after, so
    // the atlas never frees the library's mapping.
    auto add = [&](const FontFile& font, float size, const char* name, bool merge) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = true;
        config.FontNo = font.index;
        config.MergeMode = merge;
        std::snprintf(config.Name, sizeof config.Name, "%s", name);
        return atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(font.bytes.data()),
                                           static_cast<int>(font.bytes.size()), size, &config, ranges_.Data);
    };

    ImFont* body = nullptr;
    for (float size : kFontSizes) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%g", kUiFontPrefix, size);
        ImFont* font = nullptr;
        if (korean_) {
            font = add(*korean_, size, name, false);
        } else {
            ImFontConfig config;
            config.SizePixels = size;
            std::snprintf(config.Name, sizeof config.Name, "%s", name);
            font = atlas->AddFontDefault(&config);
        }
        if (symbols_) add(*symbols_, size, name, true);
        if (size == kBodyFontSize) body = font;
    }
    if (mono_) {
        add(*mono_, kBodyFontSize, kMonoFontName, false);
        if (korean_) add(*korean_, kBodyFontSize, kMonoFontName, true);
        if (symbols_) add(*symbols_, kBodyFontSize, kMonoFontName, true);
    }
    for (ImFontConfig& config : atlas->ConfigData)
        for (const auto* file : {&korean_, &mono_, &symbols_})
            if (*file && config.FontData == (*file)->bytes.data()) config.FontDataOwnedByAtlas = false;

    std::vector<PendingGlyph> glyphs;
    if (emoji_face_ != nullptr) {
        for (ImFont* font : atlas->Fonts) {
            float size = font->ConfigData != nullptr ? font->ConfigData->SizePixels : kBodyFontSize;
            for (std::size_t i = 0; i < astral_.size(); ++i) {
                if (FT_Get_Char_Index(emoji_face_, astral_[i]) == 0) continue;
                std::optional<PendingGlyph> glyph = rasterise(emoji_face_, astral_[i], size);
                if (!glyph) continue;
                glyph->font = font;
                glyph->code = static_cast<ImWchar>(kAstralTop - i);
                float advance = std::round(static_cast<float>(emoji_face_->glyph->advance.x) / 64.0f);
                // Vertical offset from the baseline for now: the line's
                // ascent is known only once the atlas is built.
                ImVec2 offset(static_cast<float>(emoji_face_->glyph->bitmap_left),
                              -static_cast<float>(emoji_face_->glyph->bitmap_top));
                glyph->rect = atlas->AddCustomRectFontGlyph(font, glyph->code, std::max(glyph->width, 1),
                                                            std::max(glyph->height, 1), advance, offset);
                glyphs.push_back(std::move(*glyph));
            }
        }
    }

    if (!atlas->Build() && (korean_ || mono_ || symbols_)) {
        // A file FreeType opened but the atlas builder refused: carry on with
        // the default font rather than with no text at all.
        atlas->Clear();
        korean_.reset();
        mono_.reset();
        symbols_.reset();
        build(io);
        return;
    }
    unsigned char* pixels = nullptr;
    int tex_width = 0, tex_height = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &tex_width, &tex_height);
    for (const PendingGlyph& glyph : glyphs) {
        const ImFontAtlasCustomRect* rect = atlas->GetCustomRectByIndex(glyph.rect);
        if (pixels != nullptr && rect != nullptr && rect->IsPacked())
            for (int y = 0; y < glyph.height; ++y)
                std::memcpy(pixels + static_cast<std::size_t>(rect->Y + y) * tex_width + rect->X,
                            glyph.alpha.data() + static_cast<std::size_t>(y) * glyph.width,
                            static_cast<std::size_t>(glyph.width));
        if (auto* placed = const_cast<ImFontGlyph*>(glyph.font->FindGlyphNoFallback(glyph.code))) {
            placed->Y0 += glyph.font->Ascent;
            placed->Y1 += glyph.font->Ascent;
        }
    }
    io.FontDefault = body;
    dirty_ = false;
    ++build_count_;
    last_build_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string display_text(std::string_view utf8) {
    if (utf8.find('\xF0') == std::string_view::npos) return std::string(utf8);
    const FontLibrary* library = nullptr;
    bool library_looked_up = false;
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        text::Decoded d = text::decode_utf8(utf8, at);
        char32_t shown = 0;
        const char32_t* emoji = std::find(std::begin(kButtonEmoji), std::end(kButtonEmoji), d.code);
        if (d.valid && emoji != std::end(kButtonEmoji)) {
            shown = kAstralTop - static_cast<char32_t>(emoji - std::begin(kButtonEmoji));
        } else if (d.valid && d.code > 0xFFFF) {
            // Other characters above U+FFFF (user text shown in labels) are
            // drawable only where the library rasterised them.
            if (!library_looked_up) {
                library = FontLibrary::of_current_context();
                library_looked_up = true;
            }
            if (library != nullptr) shown = library->glyph_code_for(d.code);
        }
        if (shown != 0)
            text::append_utf8(out, shown);
        else
            out.append(utf8.substr(at, d.size));
        at += d.size;
    }
    return out;
}

void push_font(float size) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* best = nullptr;
    float best_distance = 0.0f;
    for (ImFont* font : atlas->Fonts) {
        if (!name_starts(font, kUiFontPrefix)) continue;
        float distance = std::fabs(font->FontSize - size);
        if (best == nullptr || distance < best_distance) {
            best = font;
            best_distance = distance;
        }
    }
    ImGui::PushFont(best != nullptr ? best : atlas->Fonts[0]);
}

void push_mono_font() {
    for (ImFont* font : ImGui::GetIO().Fonts->Fonts)
        if (name_starts(font, kMonoFontName)) {
            ImGui::PushFont(font);
            return;
        }
    push_font(kBodyFontSize);
}

void pop_font() { ImGui::PopFont(); }

}  // namespace kalvo::ui
