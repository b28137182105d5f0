// Font atlas of the window: the Korean UI font at every size the program
// draws at, DejaVu-style symbols merged in, a monospace font for results,
// and FreeType-rasterised glyphs for characters above U+FFFF stored at
// private-use code points (ImWchar is 16 bits wide here). ImGui builds the
// atlas once; later characters are rasterised here the way ImGui's FreeType
// builder does it and appended to the fonts.
#include "ui/fonts.hpp"

#include "platform/utf8_path.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <memory>
#include <thread>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include "app/combinator_app.hpp"
#include "platform/font_lookup.hpp"
#include "ui/text/glyph_codes.hpp"
#include "ui/text/utf8.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {
namespace {

// Glyphs of characters above U+FFFF live at private-use code points counted
// down from here; the first three are the button emoji, fixed so that
// display_text needs no library.
constexpr char32_t kAstralTop = text::kGlyphCodeTop;
constexpr std::size_t kAstralMax = text::kGlyphCodeCount;
constexpr char32_t kButtonEmoji[] = {U'📋', U'💾', U'📂'};

// Owner tag of the context hook through which text fields find the library.
constexpr ImGuiID kHookOwner = 0x6B616C76;

constexpr const char* kUiFontPrefix = "kalvo-ui-";
constexpr const char* kMonoFontName = "kalvo-mono";

bool name_starts(const ImFont* font, const char* prefix) {
    return font->ConfigData != nullptr && std::strncmp(font->ConfigData->Name, prefix, std::strlen(prefix)) == 0;
}

// The size in points a font of the program stands for, read from its name
// ("kalvo-ui-13"; the monospace font is at the body size). On a scaled
// display the font's own FontSize is in pixels and differs.
float point_size(const ImFont* font) {
    if (name_starts(font, kMonoFontName)) return kBodyFontSize;
    if (name_starts(font, kUiFontPrefix)) return std::strtof(font->ConfigData->Name + std::strlen(kUiFontPrefix), nullptr);
    return font->FontSize;
}

struct PendingGlyph {
    int rect = 0;
    ImFont* font = nullptr;
    ImWchar code = 0;
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;
};

// The rendered coverage bitmap, rows packed without the pitch's padding.
PendingGlyph copy_gray_bitmap(const FT_Bitmap& bitmap) {
    PendingGlyph glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.alpha.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        std::memcpy(glyph.alpha.data() + static_cast<std::size_t>(y) * glyph.width, bitmap.buffer + y * bitmap.pitch,
                    static_cast<std::size_t>(glyph.width));
    return glyph;
}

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
    return copy_gray_bitmap(bitmap);
}

// One glyph of a text face exactly as ImGui's FreeType builder renders it
// for a font of `size` pixels with light hinting: the size request, load
// flags, rendering and rounding of the advance are the builder's.
std::optional<PendingGlyph> rasterise_text(FT_Face face, FT_UInt index, float size) {
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(static_cast<std::uint32_t>(size)) * 64;
    if (FT_Request_Size(face, &request) != 0) return std::nullopt;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0) return std::nullopt;
    return copy_gray_bitmap(bitmap);
}

bool has(const std::vector<std::uint64_t>& set, char32_t c) { return (set[c >> 6] >> (c & 63) & 1) != 0; }
void add(std::vector<std::uint64_t>& set, char32_t c) { set[c >> 6] |= std::uint64_t{1} << (c & 63); }

void add_ranges(ImFontGlyphRangesBuilder& ranges, const std::vector<std::uint64_t>& set) {
    for (std::size_t w = 0; w < set.size(); ++w)
        for (std::uint64_t bits = set[w]; bits != 0; bits &= bits - 1)
            ranges.AddChar(static_cast<ImWchar>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
}

// Whole pixels a size in points is baked at.
float pixel_size(float points, float scale) { return std::max(1.0f, std::round(points * scale)); }

bool is_user_size(float size) {
    return std::find(kUserTextSizes.begin(), kUserTextSizes.end(), size) != kUserTextSizes.end();
}

// The atlas's glyphs were placed with texture coordinates for the height
// ImGui built; the texture is taller, so every V shrinks by that ratio.
void rescale_v(ImFontAtlas& atlas, float ratio) {
    for (ImFont* font : atlas.Fonts) {
        for (ImFontGlyph& glyph : font->Glyphs) {
            glyph.V0 *= ratio;
            glyph.V1 *= ratio;
        }
    }
    atlas.TexUvWhitePixel.y *= ratio;
    for (ImVec4& line : atlas.TexUvLines) {
        line.y *= ratio;
        line.w *= ratio;
    }
    atlas.TexUvScale.y *= ratio;
}

}  // namespace


void FontLibrary::close_faces() {
    for (FT_Face* face : {&emoji_face_, &korean_face_, &mono_face_, &symbols_face_}) {
        if (*face != nullptr) FT_Done_Face(*face);
        *face = nullptr;
    }
}

FT_Face FontLibrary::open_face(const std::optional<FontFile>& file) const {
    FT_Face face = nullptr;
    if (!file || FT_New_Memory_Face(freetype_, file->bytes.data(), static_cast<FT_Long>(file->bytes.size()),
                                    file->index, &face) != 0)
        return nullptr;
    return face;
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
    close_faces();  // before the bytes they read go
    korean_ = load(finder, FontRole::KoreanUi);
    mono_ = load(finder, FontRole::Monospace);
    symbols_ = load(finder, FontRole::Symbols);
    emoji_ = load(finder, FontRole::EmojiSymbols);
    emoji_face_ = open_face(emoji_);
    korean_face_ = open_face(korean_);
    mono_face_ = open_face(mono_);
    symbols_face_ = open_face(symbols_);

    // The interface's own characters, at every size.
    CharSet& base = interface_;
    std::fill(base.begin(), base.end(), 0);
    for (char32_t c = 0x20; c < 0x7F; ++c) want(c, base);
    // Hangul compatibility jamo: the first pre-edit of every syllable typed
    // through an input method, so typing does not wait for a glyph at
    // every first consonant.
    for (char32_t c = 0x3131; c <= 0x318E; ++c) want(c, base);
    want(U'…', base);       // ImGui's ellipsis for clipped labels
    want(U'\uFFFD', base);  // fallback glyph
    for (std::string_view t : text::kAllUiTexts) note_into(t, base);
    // User text noted before (a restored session) is baked with them.
    for (std::size_t w = 0; w < wanted_.size(); ++w) wanted_[w] |= base[w];
    // The button emoji keep their fixed slots even where no font has them,
    // so display_text's fixed code points always name the right glyph.
    for (char32_t c : kButtonEmoji)
        if (astral_code_.emplace(c, static_cast<ImWchar>(kAstralTop - astral_.size())).second) astral_.push_back(c);

    link_.attach(this, kHookOwner);
    build(io);
}

void FontLibrary::want(char32_t c, CharSet& set) {
    if (has(set, c)) return;
    add(set, c);
    dirty_ = true;
}

void FontLibrary::note_astral(char32_t c) {
    if (astral_code_.contains(c)) return;
    // Noted before initialise (a restored session): the face is not open
    // yet, and initialise notes the text again.
    if (emoji_face_ == nullptr && freetype_ == nullptr) return;
    bool drawable = emoji_face_ != nullptr && astral_.size() < kAstralMax && FT_Get_Char_Index(emoji_face_, c) != 0;
    if (!drawable) {
        astral_code_.emplace(c, 0);
        return;
    }
    astral_code_.emplace(c, static_cast<ImWchar>(kAstralTop - astral_.size()));
    astral_.push_back(c);
    dirty_ = true;
}

void FontLibrary::note_text(std::string_view utf8) { note_into(utf8, wanted_); }

void FontLibrary::note_name(std::string_view utf8) {
    note_into(utf8, wanted_);
    note_into(utf8, names_);
}

void FontLibrary::note_group_text(std::size_t index, const std::string& text) {
    if (index >= noted_group_texts_.size()) noted_group_texts_.resize(index + 1);
    std::string& noted = noted_group_texts_[index];
    if (noted == text) return;
    note_text(text);
    // Room for the editor's edits, which this copy follows (note_group_edit).
    noted.reserve(text.size() + text.size() / 8);
    noted = text;
}

void FontLibrary::note_group_edit(std::size_t index, const TextEdit& edit) {
    note_text(edit.inserted);
    if (index >= noted_group_texts_.size()) return;
    std::string& noted = noted_group_texts_[index];
    if (edit.at + edit.erased <= noted.size()) apply_edit(noted, edit);
}

void note_group_edit_in_context(std::size_t group, const TextEdit& edit) {
    // The library is registered as the const pointer everyone else reads;
    // noting is the one change made through it, from the frame's own thread.
    if (auto* library = const_cast<FontLibrary*>(FontLibrary::of_current_context())) library->note_group_edit(group, edit);
}

void FontLibrary::note_into(std::string_view utf8, CharSet& set) {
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
        } else if (!has(set, d.code)) {
            want(d.code, set);
        }
    }
}

void FontLibrary::note_app_text(const CombinatorApp& app) {
    const std::vector<GroupData>& groups = app.workspace.groups;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        note_name(groups[i].name);
        note_group_text(i, groups[i].text);
    }
    const CombineOptions& options = app.workspace.options;
    for (const std::string* s : {&options.separator, &options.prefix, &options.suffix, &options.include_filter,
                                 &options.exclude_filter, &app.settings.default_separator})
        note_text(*s);
    if (app.status_message) note_text(*app.status_message);
    note_text(app.find.query);
    if (app.settings.last_save_dir) note_text(*app.settings.last_save_dir);
    // The spreadsheet offer shows a file's name, its sheets and its first
    // rows (as many as the bar's preview holds).
    if (app.table_offer) {
        const TableOffer& offer = *app.table_offer;
        note_text(offer.file_name);
        note_text("…");  // ends a preview cell too long to show whole
        for (const std::string& sheet : offer.sheet_names) note_text(sheet);
        for (std::size_t r = 0; r < std::min<std::size_t>(offer.table.row_count, 5); ++r)
            for (std::size_t c = 0; c < std::min<std::size_t>(offer.table.column_count(), 8); ++c)
                note_text(offer.table.cell(r, c));
    }
    if (app.table_import) note_text(path_to_utf8(app.table_import->path.filename()));
    note_ad_export_text(app);
}

void FontLibrary::note_ad_export_text(const CombinatorApp& app) {
    const ExportProfile& p = app.export_profiles.current();
    for (const std::string* s : {&p.campaign, &p.single_ad_group, &p.negatives, &p.bid, &p.final_url,
                                 &p.template_choice.path})
        note_text(*s);
    const AdExportWindow& ad = app.ad_export;
    if (ad.stage == AdExportWindow::Stage::Closed) return;
    note_text(ad.failure);
    if (ad.template_preview)
        for (const std::string& c : ad.template_preview->columns) note_text(c);
    if (!ad.plan) return;
    for (std::size_t r = 0; r < kAdRuleCount; ++r) {
        const RuleTally& tally = ad.plan->report.rules[r];
        if (tally.count == 0) continue;
        note_text(rule_summary(static_cast<AdRule>(r), p, tally.count));
        for (const std::string& e : tally.examples) note_text(e);
    }
}

void FontLibrary::note_drawn(const ImFont* font, std::string_view utf8) {
    auto target = std::find_if(user_fonts_.begin(), user_fonts_.end(),
                               [font](const UserFont& f) { return f.font == font; });
    if (target == user_fonts_.end()) return;
    for (std::size_t at = 0; at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            ++at;
            continue;
        }
        const text::Decoded d = text::decode_utf8(utf8, at);
        at += d.size;
        if (!d.valid) continue;
        if (d.code > 0xFFFF) {
            note_astral(d.code);
        } else if (!has(target->asked, d.code) && font->FindGlyphNoFallback(static_cast<ImWchar>(d.code)) == nullptr) {
            add(target->asked, d.code);
            dirty_ = true;
        }
    }
}

void note_drawn_text(std::string_view utf8) {
    auto* library = static_cast<FontLibrary*>(ContextLink::find(kHookOwner));
    if (library != nullptr) library->note_drawn(ImGui::GetFont(), utf8);
}

void FontLibrary::attach_texture(AtlasTexture& texture) {
    texture_ = &texture;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    texture.create(kAtlasWidth, texture_height_);
    if (atlas->TexPixelsAlpha8 != nullptr)
        texture.upload(0, 0, atlas->TexWidth, atlas->TexHeight, atlas->TexPixelsAlpha8);
    // Nothing asks for the pixels again: later glyphs go straight to the texture.
    atlas->ClearTexData();
    if (!staging_.empty())
        texture.upload(0, staging_top_, kAtlasWidth, static_cast<int>(staging_.size() / kAtlasWidth), staging_.data());
    staging_.clear();
    staging_.shrink_to_fit();
    atlas->SetTexID(texture.id());
}

void FontLibrary::place_pixels(PackedRect at, int width, int height, const std::vector<unsigned char>& pixels) {
    if (width == 0 || height == 0) return;
    if (texture_ != nullptr) {
        texture_->upload(at.x, at.y, width, height, pixels.data());
        return;
    }
    const std::size_t rows = static_cast<std::size_t>(at.y + height - staging_top_);
    if (staging_.size() < rows * kAtlasWidth) staging_.resize(rows * kAtlasWidth, 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(&staging_[static_cast<std::size_t>(at.y - staging_top_ + y) * kAtlasWidth + at.x],
                    pixels.data() + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width));
}

namespace {

void append_glyph(ImFont* font, ImWchar code, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                  float v1, float advance) {
    // ImGui keeps a tab glyph last and appends another when it is not last.
    if (!font->Glyphs.empty() && font->Glyphs.back().Codepoint == '\t') font->Glyphs.pop_back();
    font->AddGlyph(font->ConfigData, code, x0, y0, x1, y1, u0, v0, u1, v1, advance);
}

}  // namespace

// The body font's glyph for `code` in the monospace font, when the
// monospace face itself has none: the atlas builder would rasterise the same
// face at the same size, placed by the monospace font's ascent instead.
bool FontLibrary::share_glyph(const UserFont& target, ImWchar code) {
    if (target.shares_from == nullptr) return false;
    const ImFont* body = target.shares_from;
    const ImFontGlyph* source = body->FindGlyphNoFallback(code);
    // Added to the body font a moment ago, before its lookup table is rebuilt.
    if (source == nullptr && !body->Glyphs.empty() && body->Glyphs.back().Codepoint == code) source = &body->Glyphs.back();
    if (source == nullptr) return false;
    const ImFontGlyph copy = *source;
    const float dy = std::round(target.font->Ascent) - std::round(target.shares_from->Ascent);
    append_glyph(target.font, code, copy.X0, copy.Y0 + dy, copy.X1, copy.Y1 + dy, copy.U0, copy.V0, copy.U1, copy.V1,
                 copy.AdvanceX);
    return true;
}

// Rasterises `c` for `target` with the first face that has it, places it in
// the texture and appends it to the font under `code`. False when the
// texture is full.
bool FontLibrary::add_glyph(const UserFont& target, char32_t c, ImWchar code) {
    ImFont* font = target.font;
    std::optional<PendingGlyph> glyph;
    float advance = 0.0f;
    ImVec2 offset;
    if (c > 0xFFFF) {
        if (emoji_face_ == nullptr || FT_Get_Char_Index(emoji_face_, c) == 0) return true;
        glyph = rasterise(emoji_face_, c, font->FontSize);
        if (!glyph) return true;
        advance = std::round(static_cast<float>(emoji_face_->glyph->advance.x) / 64.0f);
        offset = ImVec2(static_cast<float>(emoji_face_->glyph->bitmap_left),
                        font->Ascent - static_cast<float>(emoji_face_->glyph->bitmap_top));
    } else {
        for (FT_Face face : target.faces) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            if (index == 0) continue;
            glyph = rasterise_text(face, index, font->FontSize);
            if (!glyph) return true;
            advance = static_cast<float>((face->glyph->advance.x + 63) >> 6);
            offset = ImVec2(static_cast<float>(face->glyph->bitmap_left),
                            std::round(font->Ascent) - static_cast<float>(face->glyph->bitmap_top));
            break;
        }
        if (!glyph) {
            share_glyph(target, code);
            return true;  // shared, or no face has it: the fallback glyph stays
        }
    }
    std::optional<PackedRect> at = packer_.place(glyph->width, glyph->height, font->ContainerAtlas->TexGlyphPadding);
    if (!at) return false;
    const float u_scale = 1.0f / static_cast<float>(kAtlasWidth);
    const float v_scale = 1.0f / static_cast<float>(texture_height_);
    append_glyph(font, code, offset.x, offset.y, offset.x + static_cast<float>(glyph->width),
                 offset.y + static_cast<float>(glyph->height), static_cast<float>(at->x) * u_scale,
                 static_cast<float>(at->y) * v_scale, static_cast<float>(at->x + glyph->width) * u_scale,
                 static_cast<float>(at->y + glyph->height) * v_scale, advance);
    place_pixels(*at, glyph->width, glyph->height, glyph->alpha);
    ++glyphs_added_;
    return true;
}

bool FontLibrary::add_pending_glyphs(ImGuiIO& io, double budget_ms) {
    const int builds = build_count_;
    poll_rescale(io);
    if (!dirty_) return build_count_ != builds;
    const auto start = std::chrono::steady_clock::now();
    auto over_budget = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >
               budget_ms;
    };
    std::vector<ImFont*> touched;
    // names: -1 every user font, 0 all but the name size, 1 the name size only.
    auto add_everywhere = [&](char32_t c, ImWchar code, int names) {
        for (const UserFont& target : user_fonts_) {
            if (target.on_demand || (names >= 0 && target.names_only != (names == 1))) continue;
            if (target.font->FindGlyphNoFallback(code) != nullptr) continue;
            if (!add_glyph(target, c, code)) {
                texture_full_ = true;
                return;
            }
            if (std::find(touched.begin(), touched.end(), target.font) == touched.end())
                touched.push_back(target.font);
        }
    };
    bool finished = true;
    for (int names = 0; names < 2; ++names) {
        const CharSet& wanted = names == 1 ? names_ : wanted_;
        CharSet& baked = names == 1 ? names_baked_ : baked_;
        for (std::size_t w = 0; w < wanted.size() && finished; ++w) {
            for (std::uint64_t fresh = wanted[w] & ~baked[w]; fresh != 0; fresh &= fresh - 1) {
                const char32_t c = static_cast<char32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(fresh)));
                if (!texture_full_) add_everywhere(c, static_cast<ImWchar>(c), names);
                add(baked, c);
                if (over_budget()) {
                    finished = false;
                    break;
                }
            }
        }
    }
    for (UserFont& target : user_fonts_) {
        for (std::size_t w = 0; w < target.asked.size() && finished; ++w) {
            for (std::uint64_t fresh = target.asked[w] & ~target.asked_done[w]; fresh != 0; fresh &= fresh - 1) {
                const auto c = static_cast<char32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(fresh)));
                const auto code = static_cast<ImWchar>(c);
                if (!texture_full_ && target.font->FindGlyphNoFallback(code) == nullptr) {
                    if (!add_glyph(target, c, code)) texture_full_ = true;
                    else if (std::find(touched.begin(), touched.end(), target.font) == touched.end())
                        touched.push_back(target.font);
                }
                add(target.asked_done, c);
                if (over_budget()) {
                    finished = false;
                    break;
                }
            }
        }
    }
    for (; finished && astral_baked_ < astral_.size(); ++astral_baked_) {
        if (!texture_full_)
            add_everywhere(astral_[astral_baked_], static_cast<ImWchar>(kAstralTop - astral_baked_), -1);
        if (over_budget() && astral_baked_ + 1 < astral_.size()) finished = false;
    }
    for (ImFont* font : touched) font->BuildLookupTable();
    dirty_ = !finished;
    return !touched.empty();
}

ImWchar FontLibrary::glyph_code_for(char32_t c) const {
    auto found = astral_code_.find(c);
    return found == astral_code_.end() ? 0 : found->second;
}

const FontLibrary* FontLibrary::of_current_context() {
    return static_cast<const FontLibrary*>(ContextLink::find(kHookOwner));
}

void FontLibrary::set_scale(float pixels_per_point) { scale_ = clamp_scale(pixels_per_point); }

float FontLibrary::clamp_scale(float pixels_per_point) {
    return std::isfinite(pixels_per_point) ? std::clamp(pixels_per_point, kMinScale, kMaxScale) : 1.0f;
}

// An atlas being built at another scale on a worker, while the frames go
// on drawing with the one in use.
struct FontLibrary::PendingBuild {
    struct Free {
        void operator()(ImFontAtlas* atlas) const { IM_DELETE(atlas); }
    };
    std::unique_ptr<ImFontAtlas, Free> atlas{IM_NEW(ImFontAtlas)()};
    BuildPlan plan;
    std::thread worker;
    std::atomic<bool> done{false};
    bool built = false;
    ~PendingBuild() {
        if (worker.joinable()) worker.join();
    }
};

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
    rescaling_.reset();  // its worker reads the font files
    close_faces();
    if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
}

void FontLibrary::RetiredAtlas::operator()(ImFontAtlas* atlas) const { IM_DELETE(atlas); }

bool FontLibrary::rescale(float pixels_per_point) {
    const float scale = clamp_scale(pixels_per_point);
    if (scale == scale_ || build_count_ == 0) {
        scale_ = scale;
        return false;
    }
    scale_ = scale;
    // A build still running for an earlier scale ends first; poll_rescale
    // then starts the one for this scale.
    if (!rescaling_) start_rescale();
    return true;
}

void FontLibrary::start_rescale() {
    rescaling_ = std::make_unique<PendingBuild>();
    // The whole user text goes through ImGui's builder on the worker: it
    // takes longer there than the parallel bake, but nothing of it is on
    // the frames' thread.
    rescaling_->plan = make_plan(false);
    PendingBuild* pending = rescaling_.get();
    // ImGui's atlas builder touches no context: only the atlas it is given
    // (its allocator counts allocations in the current context, a
    // statistic).
    pending->worker = std::thread([this, pending] {
        pending->built = fill_atlas(*pending->atlas, pending->plan);
        pending->done.store(true, std::memory_order_release);
    });
}

void FontLibrary::poll_rescale(ImGuiIO& io) {
    if (!rescaling_ || !rescaling_->done.load(std::memory_order_acquire)) return;
    std::unique_ptr<PendingBuild> finished = std::move(rescaling_);
    finished->worker.join();
    if (!finished->built) return;  // the atlas in use stays
    if (finished->plan.scale != scale_) {
        start_rescale();  // the window moved on again meanwhile
        return;
    }
    // The context owns io.Fonts and frees it when it goes; the atlas it
    // held until now is the library's to free.
    retired_.reset(io.Fonts);
    io.Fonts = finished->atlas.release();
    finish_build(io, *io.Fonts, finished->plan, nullptr);
    if (texture_ != nullptr) attach_texture(*texture_);
}

FontLibrary::BuildPlan FontLibrary::make_plan(bool parallel_bake) const {
    BuildPlan plan;
    plan.scale = scale_;
    plan.interface = interface_;
    plan.wanted = wanted_;
    plan.names = names_;
    plan.astral = astral_;
    plan.late = parallel_bake && korean_.has_value();
    if (!plan.late) return plan;
    // ImGui's builder takes ASCII and the characters it looks up itself
    // (fallback, ellipsis); the rest of each size's characters are baked
    // by the workers meanwhile.
    for (char32_t c = 0x20; c < 0x7F; ++c) add(plan.seed, c);
    for (char32_t c : {U'…', U'\uFFFD'}) add(plan.seed, c);
    for (std::size_t s = 0; s < kFontSizes.size(); ++s) {
        const bool body = kFontSizes[s] == kBodyFontSize, names = kFontSizes[s] == kNameFontSize;
        for (std::size_t w = 0; w < interface_.size(); ++w) {
            std::uint64_t bits = interface_[w] | (body ? wanted_[w] : 0) | (names ? names_[w] : 0);
            for (bits &= ~plan.seed[w]; bits != 0; bits &= bits - 1)
                plan.late_chars[s].push_back(static_cast<char32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
        }
    }
    return plan;
}

void FontLibrary::build(ImGuiIO& io) {
    auto start = std::chrono::steady_clock::now();
    rescaling_.reset();  // a rescale in flight would bake the sets as they were
    BuildPlan plan = make_plan(true);
    std::unique_ptr<LateBake> late = plan.late ? start_late_bake(plan) : nullptr;
    if (!fill_atlas(*io.Fonts, plan) && (korean_ || mono_ || symbols_)) {
        late.reset();
        // A file FreeType opened but the atlas builder refused: carry on with
        // the default font rather than with no text at all.
        io.Fonts->Clear();
        for (FT_Face* face : {&korean_face_, &mono_face_, &symbols_face_}) {
            if (*face != nullptr) FT_Done_Face(*face);
            *face = nullptr;
        }
        korean_.reset();
        mono_.reset();
        symbols_.reset();
        build(io);
        return;
    }
    finish_build(io, *io.Fonts, plan, late.get());
    last_build_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Reads only the font files and the plan, so it may run on any thread: the
// emoji face it rasterises with is its own.
bool FontLibrary::fill_atlas(ImFontAtlas& atlas_ref, BuildPlan& plan) const {
    ImFontAtlas* atlas = &atlas_ref;
    atlas->Clear();
    atlas->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    // Packed into the texture's full width, only as high as needed: the
    // rows below are where later glyphs go.
    atlas->TexDesiredWidth = kAtlasWidth;
    atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;

    ImFontGlyphRangesBuilder interface_ranges;
    add_ranges(interface_ranges, plan.interface);
    interface_ranges.BuildRanges(&plan.interface_ranges);
    ImFontGlyphRangesBuilder user_ranges;
    add_ranges(user_ranges, plan.wanted);
    user_ranges.BuildRanges(&plan.user_ranges);
    ImFontGlyphRangesBuilder name_ranges;
    add_ranges(name_ranges, plan.interface);
    add_ranges(name_ranges, plan.names);
    name_ranges.BuildRanges(&plan.name_ranges);
    ImFontGlyphRangesBuilder seed_ranges;
    add_ranges(seed_ranges, plan.seed);
    seed_ranges.BuildRanges(&plan.seed_ranges);

    // Added as owned, or ImGui would copy the whole file for every size
    // (most of a rebuild's time); ownership is withdrawn right after, so
    // the atlas never frees the library's mapping.
    enum class Chars { Interface, User, Names, Seed };
    auto add = [&](const FontFile& font, float points, const char* name, bool merge, Chars chars) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = true;
        config.FontNo = font.index;
        config.MergeMode = merge;
        std::snprintf(config.Name, sizeof config.Name, "%s", name);
        return atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(font.bytes.data()),
                                           static_cast<int>(font.bytes.size()), pixel_size(points, plan.scale),
                                           &config,
                                           chars == Chars::User    ? plan.user_ranges.Data
                                           : chars == Chars::Names ? plan.name_ranges.Data
                                           : chars == Chars::Seed  ? plan.seed_ranges.Data
                                                                   : plan.interface_ranges.Data);
    };

    for (float size : kFontSizes) {
        char name[40];
        std::snprintf(name, sizeof name, "%s%g", kUiFontPrefix, size);
        const Chars user = plan.late                ? Chars::Seed
                           : size == kBodyFontSize ? Chars::User
                           : size == kNameFontSize ? Chars::Names
                                                   : Chars::Interface;
        if (korean_) {
            add(*korean_, size, name, false, user);
        } else {
            ImFontConfig config;
            config.SizePixels = pixel_size(size, plan.scale);
            std::snprintf(config.Name, sizeof config.Name, "%s", name);
            atlas->AddFontDefault(&config);
        }
        if (symbols_) add(*symbols_, size, name, true, user);
    }
    if (mono_) {
        // With the Korean font, the user characters the monospace face
        // lacks are the body font's glyphs, shared after the build (at
        // start-up the interface's characters as well).
        const Chars merged = !korean_ ? Chars::User : plan.late ? Chars::Seed : Chars::Interface;
        add(*mono_, kBodyFontSize, kMonoFontName, false, Chars::User);
        if (korean_) add(*korean_, kBodyFontSize, kMonoFontName, true, merged);
        if (symbols_) add(*symbols_, kBodyFontSize, kMonoFontName, true, merged);
    }
    for (ImFontConfig& config : atlas->ConfigData)
        for (const auto* file : {&korean_, &mono_, &symbols_})
            if (*file && config.FontData == (*file)->bytes.data()) config.FontDataOwnedByAtlas = false;

    FT_Library freetype = nullptr;
    FT_Face emoji = nullptr;
    if (emoji_ && FT_Init_FreeType(&freetype) == 0 &&
        FT_New_Memory_Face(freetype, emoji_->bytes.data(), static_cast<FT_Long>(emoji_->bytes.size()), emoji_->index,
                           &emoji) != 0)
        emoji = nullptr;
    std::vector<PendingGlyph> glyphs;
    if (emoji != nullptr) {
        for (ImFont* font : atlas->Fonts) {
            float size = font->ConfigData != nullptr ? font->ConfigData->SizePixels : kBodyFontSize;
            for (std::size_t i = 0; i < plan.astral.size(); ++i) {
                if (FT_Get_Char_Index(emoji, plan.astral[i]) == 0) continue;
                std::optional<PendingGlyph> glyph = rasterise(emoji, plan.astral[i], size);
                if (!glyph) continue;
                glyph->font = font;
                glyph->code = static_cast<ImWchar>(kAstralTop - i);
                float advance = std::round(static_cast<float>(emoji->glyph->advance.x) / 64.0f);
                // Vertical offset from the baseline for now: the line's
                // ascent is known only once the atlas is built.
                ImVec2 offset(static_cast<float>(emoji->glyph->bitmap_left),
                              -static_cast<float>(emoji->glyph->bitmap_top));
                glyph->rect = atlas->AddCustomRectFontGlyph(font, glyph->code, std::max(glyph->width, 1),
                                                            std::max(glyph->height, 1), advance, offset);
                glyphs.push_back(std::move(*glyph));
            }
        }
    }
    if (emoji != nullptr) FT_Done_Face(emoji);
    if (freetype != nullptr) FT_Done_FreeType(freetype);

    if (!atlas->Build()) return false;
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
    return true;
}

void FontLibrary::finish_build(ImGuiIO& io, ImFontAtlas& atlas, BuildPlan& plan, LateBake* late) {
    // Drawn at 1/scale: a font of 20 pixels stands for 13 points at 150 %,
    // and the renderer maps points back to pixels, one texel to a pixel.
    // The rounding of the pixel size to whole pixels is undone per font,
    // so every size keeps its exact size in points.
    ImFont* body = nullptr;
    for (ImFont* font : atlas.Fonts) {
        font->Scale = point_size(font) * plan.scale / font->FontSize;
        if (body == nullptr && name_starts(font, kUiFontPrefix) && point_size(font) == kBodyFontSize) body = font;
    }
    io.FontGlobalScale = 1.0f / plan.scale;
    io.FontDefault = body;
    baked_scale_ = plan.scale;
    // The atlas's fonts point into these ranges: they live as long as it.
    interface_ranges_.swap(plan.interface_ranges);
    user_ranges_.swap(plan.user_ranges);
    name_ranges_.swap(plan.name_ranges);
    seed_ranges_.swap(plan.seed_ranges);
    after_build(atlas, plan, late);
    ++build_count_;
}

// The build gave the monospace font the user characters of its own face
// only; the rest are the body font's glyphs.
void FontLibrary::share_user_glyphs(const UserFont& target, const BuildPlan& plan) {
    bool added = false;
    const CharSet& wanted = plan.wanted;
    for (std::size_t w = 0; w < wanted.size(); ++w)
        for (std::uint64_t bits = wanted[w] & ~(plan.late ? plan.seed[w] : interface_[w]); bits != 0; bits &= bits - 1) {
            const auto code = static_cast<ImWchar>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            if (target.font->FindGlyphNoFallback(code) == nullptr) added = share_glyph(target, code) || added;
        }
    if (added) target.font->BuildLookupTable();
}

void FontLibrary::after_build(ImFontAtlas& atlas, const BuildPlan& plan, LateBake* late) {
    texture_height_ = std::max(kAtlasHeight, atlas.TexHeight);
    rescale_v(atlas, static_cast<float>(atlas.TexHeight) / static_cast<float>(texture_height_));
    packer_ = ShelfPacker(kAtlasWidth, atlas.TexHeight, texture_height_);
    texture_full_ = false;
    staging_.clear();
    staging_top_ = atlas.TexHeight;
    // What was noted while the atlas was built (on a worker) is added by
    // add_pending_glyphs like anything noted later.
    baked_ = plan.wanted;
    names_baked_ = plan.names;
    astral_baked_ = plan.astral.size();
    dirty_ = baked_ != wanted_ || names_baked_ != names_ || astral_baked_ != astral_.size();
    user_fonts_.clear();
    ImFont* body = nullptr;
    for (ImFont* font : atlas.Fonts)
        if (name_starts(font, kUiFontPrefix) && point_size(font) == kBodyFontSize) body = font;
    for (ImFont* font : atlas.Fonts) {
        UserFont target{font, {}, point_size(font) == kNameFontSize && !name_starts(font, kMonoFontName)};
        if (name_starts(font, kMonoFontName)) {
            if (korean_ && body != nullptr) {
                target.faces = {mono_face_};
                target.shares_from = body;
            } else {
                target.faces = {mono_face_, korean_face_, symbols_face_};
            }
        } else if (name_starts(font, kUiFontPrefix)) {
            // Without the Korean font the size is ImGui's default font,
            // which later glyphs from other faces would not match.
            if (korean_) target.faces = {korean_face_, symbols_face_};
            target.on_demand = !is_user_size(point_size(font));
        } else {
            continue;
        }
        std::erase(target.faces, nullptr);
        user_fonts_.push_back(std::move(target));
    }
    if (late != nullptr) place_late_bake(*late, plan, atlas);
    for (const UserFont& target : user_fonts_)
        if (target.shares_from != nullptr) share_user_glyphs(target, plan);
}

// Glyphs rasterised on every core while ImGui builds the rest of the atlas
// on the window's thread: each worker has its own FreeType library and
// faces over the same font bytes. Placed and added in order afterwards.
struct FontLibrary::LateBake {
    struct Raster {
        PendingGlyph glyph;
        float left = 0.0f, top = 0.0f, advance = 0.0f;
        bool found = false;
    };
    std::array<std::vector<Raster>, kFontSizes.size()> out;
    struct Item {
        std::size_t size, index;  // out[size][index]
    };
    std::vector<Item> items;  // every glyph, shared out to the workers in slices
    std::vector<std::thread> workers;
    ~LateBake() {
        for (std::thread& worker : workers)
            if (worker.joinable()) worker.join();
    }
};

std::unique_ptr<FontLibrary::LateBake> FontLibrary::start_late_bake(const BuildPlan& plan) const {
    auto bake = std::make_unique<LateBake>();
    for (std::size_t s = 0; s < kFontSizes.size(); ++s) {
        bake->out[s].resize(plan.late_chars[s].size());
        for (std::size_t i = 0; i < plan.late_chars[s].size(); ++i) bake->items.push_back({s, i});
    }
    std::vector<const FontFile*> files;
    for (const auto* file : {&korean_, &symbols_})
        if (*file) files.push_back(&**file);
    auto work = [bake = bake.get(), &plan, files](std::size_t part, std::size_t parts) {
        const std::vector<LateBake::Item>& items = bake->items;
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) return;
        std::vector<FT_Face> faces;
        for (const FontFile* file : files) {
            FT_Face face = nullptr;
            if (FT_New_Memory_Face(library, file->bytes.data(), static_cast<FT_Long>(file->bytes.size()), file->index,
                                   &face) == 0)
                faces.push_back(face);
        }
        const std::size_t begin = items.size() * part / parts, end = items.size() * (part + 1) / parts;
        for (std::size_t k = begin; k < end; ++k) {
            const LateBake::Item item = items[k];
            const char32_t c = plan.late_chars[item.size][item.index];
            LateBake::Raster& r = bake->out[item.size][item.index];
            for (FT_Face face : faces) {
                const FT_UInt index = FT_Get_Char_Index(face, c);
                if (index == 0) continue;
                std::optional<PendingGlyph> glyph = rasterise_text(face, index, pixel_size(kFontSizes[item.size], plan.scale));
                if (glyph) {
                    r.glyph = std::move(*glyph);
                    r.advance = static_cast<float>((face->glyph->advance.x + 63) >> 6);
                    r.left = static_cast<float>(face->glyph->bitmap_left);
                    r.top = static_cast<float>(face->glyph->bitmap_top);
                    r.found = true;
                }
                break;
            }
        }
        for (FT_Face face : faces) FT_Done_Face(face);
        FT_Done_FreeType(library);
    };
    // The window's thread builds ImGui's part meanwhile, so it takes none.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    for (std::size_t t = 0; t < threads; ++t) bake->workers.emplace_back(work, t, threads);
    return bake;
}

void FontLibrary::place_late_bake(LateBake& bake, const BuildPlan& plan, ImFontAtlas& atlas) {
    for (std::thread& worker : bake.workers) worker.join();
    bake.workers.clear();
    const float u_scale = 1.0f / static_cast<float>(kAtlasWidth);
    const float v_scale = 1.0f / static_cast<float>(texture_height_);
    for (ImFont* font : atlas.Fonts) {
        if (!name_starts(font, kUiFontPrefix)) continue;
        const auto size = std::find(kFontSizes.begin(), kFontSizes.end(), point_size(font));
        if (size == kFontSizes.end()) continue;
        const auto s = static_cast<std::size_t>(size - kFontSizes.begin());
        const float ascent = std::round(font->Ascent);
        for (std::size_t i = 0; i < bake.out[s].size() && !texture_full_; ++i) {
            const LateBake::Raster& r = bake.out[s][i];
            if (!r.found) continue;
            std::optional<PackedRect> at = packer_.place(r.glyph.width, r.glyph.height, atlas.TexGlyphPadding);
            if (!at) {
                texture_full_ = true;
                break;
            }
            const float y0 = ascent - r.top;
            append_glyph(font, static_cast<ImWchar>(plan.late_chars[s][i]), r.left, y0,
                         r.left + static_cast<float>(r.glyph.width), y0 + static_cast<float>(r.glyph.height),
                         static_cast<float>(at->x) * u_scale, static_cast<float>(at->y) * v_scale,
                         static_cast<float>(at->x + r.glyph.width) * u_scale,
                         static_cast<float>(at->y + r.glyph.height) * v_scale, r.advance);
            place_pixels(*at, r.glyph.width, r.glyph.height, r.glyph.alpha);
        }
        font->BuildLookupTable();
    }
}

std::string display_text(std::string_view utf8) {
    // Only four-byte sequences and U+F000-U+FFFF (lead byte EF) can change.
    if (utf8.find_first_of("\xF0\xEF") == std::string_view::npos) return std::string(utf8);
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
        } else if (d.valid && text::is_glyph_code(d.code)) {
            shown = U'\uFFFD';  // the user's own character: not one of the atlas's glyphs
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
        float distance = std::fabs(point_size(font) - size);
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
