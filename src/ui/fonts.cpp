// Font atlas of the window: the Korean UI font at every size the program
// draws at, DejaVu-style symbols merged in, a monospace font for results,
// and FreeType-rasterised glyphs for characters above U+FFFF stored at
// private-use code points (ImWchar is 16 bits wide here). This file notes
// the characters the program's text brings and rasterises the ones that
// appear after the build the way ImGui's FreeType builder does, appending
// them to the fonts; fonts_atlas.cpp builds the atlas.
#include "ui/fonts.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui_internal.h>

#include "app/combinator_app.hpp"
#include "core/text_hash.hpp"
#include "platform/font_lookup.hpp"
#include "platform/utf8_path.hpp"
#include "ui/glyphs/font_internals.hpp"
#include "ui/text/glyph_codes.hpp"
#include "ui/text/utf8.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

using namespace font_detail;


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

// One pass for both sets: a shape change looks at a million names again.
void FontLibrary::note_name(std::string_view utf8) { note_into(utf8, wanted_, &names_); }

bool FontLibrary::text_noted(std::uint64_t revision) const {
    return revision != 0 && (revision <= noted_up_to_ ||
                             std::find(noted_above_.begin(), noted_above_.end(), revision) != noted_above_.end());
}

void FontLibrary::forget_noted_texts() {
    noted_up_to_ = 0;
    noted_above_.clear();
    hashed_texts_.clear();
    noted_texts_version_ = 0;
}

void FontLibrary::note_hashed_text(std::size_t index, std::string_view text, bool keep_hash) {
    if (!keep_hash) {
        if (!hashed_texts_.empty()) hashed_texts_.erase(index);
        note_text(text);
        return;
    }
    const HashedText now{text.size(), text_hash(text)};
    auto [kept, fresh] = hashed_texts_.try_emplace(index, now);
    if (fresh || kept->second.size != now.size || kept->second.hash != now.hash) note_text(text);
    kept->second = now;
}

void FontLibrary::note_group_text(std::size_t index, std::string_view text, std::uint64_t revision) {
    if (text_noted(revision)) return;
    note_hashed_text(index, text, revision == 0 || text.size() >= kHashedTextMin);
}

void FontLibrary::note_group_texts(const std::vector<GroupData>& groups, std::span<const std::uint64_t> revisions) {
    if (revisions.size() != groups.size()) {
        // Unknown revisions: every text is told by its hash.
        for (std::size_t i = 0; i < groups.size(); ++i) note_group_text(i, groups[i].text, 0);
        std::erase_if(hashed_texts_, [&](const auto& kept) { return kept.first >= groups.size(); });
        return;
    }
    std::uint64_t highest = noted_up_to_;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        note_group_text(i, groups[i].text, revisions[i]);
        highest = std::max(highest, revisions[i]);
    }
    // Every text up to `highest` is noted now. A revision noted above the
    // old mark that no group holds any more never comes back.
    noted_up_to_ = highest;
    noted_above_.clear();
    // Short texts are told by their revisions alone from here on.
    std::erase_if(hashed_texts_, [&](const auto& kept) {
        return kept.first >= groups.size() || kept.second.size < kHashedTextMin;
    });
}

void FontLibrary::note_group_edit(std::size_t index, const TextEdit& edit) {
    note_text(edit.inserted);
    // The hash no longer tells the text: without a revision (see
    // group_text_revised) the next note_app_text decodes it all.
    hashed_texts_.erase(index);
}

void FontLibrary::group_text_revised(std::size_t, std::string_view, std::uint64_t before, std::uint64_t after) {
    if (!text_noted(before) || text_noted(after)) return;
    // The text of `before` is gone from the group: its place in the
    // exceptions goes to `after`, so typing for long between two looks keeps
    // one entry per group edited.
    auto kept = std::find(noted_above_.begin(), noted_above_.end(), before);
    if (kept != noted_above_.end()) *kept = after;
    else noted_above_.push_back(after);
}

void FontLibrary::adopt_group_text(std::size_t index, std::string_view text, text::ScannedText scanned,
                                   std::uint64_t revision, std::uint64_t appended_to) {
    if (scanned.size > text.size()) return;
    const std::size_t offset = text.size() - scanned.size;
    // The new part must be the text scanned, and what comes before it a
    // text noted: the one noted last, told by its hash (the hashes, taken
    // once for the split, also give the new text's hash), or the text of
    // `appended_to`.
    if (text_hash(text.substr(offset)) != scanned.hash) return;
    std::optional<std::uint64_t> hash = offset == 0 ? std::optional<std::uint64_t>(scanned.hash) : std::nullopt;
    if (offset != 0) {
        const auto noted = hashed_texts_.find(index);
        const std::size_t kept = noted == hashed_texts_.end() ? 0 : noted->second.size;
        const bool follows = noted != hashed_texts_.end() &&
                             (kept == offset || (kept + 1 == offset && text[kept] == '\n'));
        if (follows) hash = hash_after_head(text, kept, noted->second.hash);
        if (!hash && !text_noted(appended_to)) return;
    }
    if (hash && (revision == 0 || text.size() >= kHashedTextMin)) hashed_texts_[index] = {text.size(), *hash};
    else hashed_texts_.erase(index);
    if (revision != 0 && !text_noted(revision)) noted_above_.push_back(revision);
    note_text(scanned.characters);
}

void adopt_group_text_in_context(std::size_t group, std::string_view text, text::ScannedText scanned,
                                 std::uint64_t revision, std::uint64_t appended_to) {
    if (auto* library = const_cast<FontLibrary*>(FontLibrary::of_current_context()))
        library->adopt_group_text(group, text, std::move(scanned), revision, appended_to);
}

void group_text_revised_in_context(std::size_t group, std::string_view text, std::uint64_t before,
                                   std::uint64_t after) {
    if (auto* library = const_cast<FontLibrary*>(FontLibrary::of_current_context()))
        library->group_text_revised(group, text, before, after);
}

void note_group_edit_in_context(std::size_t group, const TextEdit& edit) {
    // The library is registered as the const pointer everyone else reads;
    // noting is the one change made through it, from the frame's own thread.
    if (auto* library = const_cast<FontLibrary*>(FontLibrary::of_current_context())) library->note_group_edit(group, edit);
}

void FontLibrary::note_into(std::string_view utf8, CharSet& set, CharSet* also) {
    // Runs over every text that changed: ASCII is always baked, and a known
    // character costs one bit test.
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
            continue;
        }
        if (!has(set, d.code)) want(d.code, set);
        if (also != nullptr && !has(*also, d.code)) want(d.code, *also);
    }
}

void FontLibrary::note_app_text(const CombinatorApp& app) {
    const std::vector<GroupData>& groups = app.workspace.groups;
    const std::span<const std::uint64_t> revisions = app.editor.text_revisions(app.workspace);
    // No name changed since the last look while the editor's shape version
    // and the list stay, and no text while its texts version stays: a
    // million groups are then not passed over. (A name typed changes the
    // shape version at once; its glyphs come from the next frame on, as
    // they always did.)
    const bool names_noted = app.editor.shape_version() == noted_shape_version_ && groups.data() == noted_groups_ &&
                             groups.size() == noted_group_count_;
    if (!names_noted) {
        for (const GroupData& group : groups) note_name(group.name);
        noted_shape_version_ = app.editor.shape_version();
        noted_group_count_ = groups.size();
    }
    const std::uint64_t version = revisions.size() == groups.size() ? app.editor.texts_version() : 0;
    // The texts version only grows: one below the last look is another
    // editor's, whose revisions say nothing of the texts noted.
    if (version != 0 && version < noted_texts_version_) forget_noted_texts();
    const bool texts_noted = version != 0 && version == noted_texts_version_ && groups.data() == noted_groups_ &&
                             noted_text_count_ == groups.size();
    if (!texts_noted) {
        note_group_texts(groups, revisions);
        noted_texts_version_ = version;
        noted_text_count_ = groups.size();
    }
    noted_groups_ = groups.data();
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
