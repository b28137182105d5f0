// Building the font atlas: at start-up ImGui's builder bakes ASCII at every
// size while workers rasterise the other characters in parallel; after a
// change of display scale a worker builds a whole new atlas beside the one
// in use, which replaces it between two frames.
#include "ui/fonts.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include "ui/glyphs/font_internals.hpp"

namespace kalvo::ui {

using namespace font_detail;

namespace {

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

}  // namespace kalvo::ui
