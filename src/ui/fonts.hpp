// Fonts of the window. Each size the program draws at is baked at that size
// so text is crisp; the atlas holds the fixed interface texts' characters at
// every size, and the characters the user's text brings at the sizes user
// text is drawn at. The atlas is built once per display scale; characters
// that appear later are rasterised one by one between frames into the free
// part of a texture of fixed size (rebuilding the atlas, or baking every
// Hangul syllable at every size, would stall the window for seconds).
//
// Sizes are points. On a scaled display (150 %: 1.5 pixels per point) each
// size is baked at its size in pixels (13 pt: 20 px) and drawn at 1/scale,
// so the layout stays in points while every glyph lands one texel to a
// screen pixel, sharp instead of magnified.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "ui/context_link.hpp"
#include "ui/glyphs/atlas_texture.hpp"
#include "ui/glyphs/shelf_packer.hpp"
#include "ui/text/scanned_text.hpp"

#include "core/combinator/text_edit.hpp"
#include "platform/font_lookup.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace kalvo {
struct CombinatorApp;
struct GroupData;
}

namespace kalvo::ui {

// Text sizes in points the program draws at; the body size is 13. 22 is
// the About page's product name.
inline constexpr std::array<float, 8> kFontSizes = {9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 16.0f, 22.0f};
inline constexpr float kBodyFontSize = 13.0f;
// Sizes at which user text is drawn: every user text at the body size
// (fields, toasts) and in the monospace result font; group names also at
// the name size (chips and selectors).
inline constexpr float kNameFontSize = 11.0f;
inline constexpr std::array<float, 2> kUserTextSizes = {kNameFontSize, kBodyFontSize};
// The glyph texture: 16 MB of coverage, room for every Hangul syllable at
// the user text sizes next to the interface's own characters.
inline constexpr int kAtlasWidth = 4096;
inline constexpr int kAtlasHeight = 4096;

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Finds the fonts (Korean UI font, symbol fallback, emoji glyphs) and
    // builds the first atlas into io.Fonts. Missing fonts: the default font.
    // Registers itself with the current ImGui context so text fields can
    // find the glyphs of characters above U+FFFF. Characters noted before
    // are baked into this first atlas.
    void initialise(ImGuiIO& io);
    // The same with the system's fonts looked up by `finder` (tests pass a
    // fake; a role it has no font for is simply left out).
    using FontFinder = std::function<std::optional<FontFace>(FontRole)>;
    void initialise(ImGuiIO& io, const FontFinder& finder);
    // Pixels per point of the display the window is on (1 at 100 %), used
    // by the next build; call before initialise. Clamped to [0.5, 4].
    void set_scale(float pixels_per_point);
    // The window moved to a display of another scale: a worker builds the
    // atlas again at the new one while the frames go on with the old;
    // add_pending_glyphs puts it in place (and hands it to the attached
    // texture) once it is ready. False when the scale is the one asked
    // for already.
    bool rescale(float pixels_per_point);
    float scale() const { return scale_; }
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 4.0f;
    // Characters that must be drawable from the next call of
    // add_pending_glyphs on: user text at the body size and in the
    // monospace font; a group name at the name size as well.
    void note_text(std::string_view utf8);
    void note_name(std::string_view utf8);
    // Everything the app's own state can show (workspace texts, status, settings).
    void note_app_text(const CombinatorApp& app);
    // Characters of `utf8` that `font` (any size the program draws at) has
    // no glyph for yet: added at the next add_pending_glyphs, for that font
    // only. Labels holding user data (a folder, a file name, an error text)
    // are drawn this way at whatever size they use.
    void note_drawn(const ImFont* font, std::string_view utf8);
    // The ad export's profile fields, rule summaries and examples.
    void note_ad_export_text(const CombinatorApp& app);
    // An edit the keyword editor made to group `index`'s text: only the
    // inserted text is looked at. Once the editor has moved the text's
    // revision (group_text_revised), the next note_app_text finds nothing
    // new in the group.
    void note_group_edit(std::size_t index, const TextEdit& edit);
    // The edits noted for group `index` were reported to the editor, which
    // moved the text's revision from `before` to `after`; `text` is the
    // edited text. The text of `after` is then noted as well; nothing
    // when the text of `before` was not noted.
    void group_text_revised(std::size_t index, std::string_view text, std::uint64_t before, std::uint64_t after);
    // Group `index`'s text is now `text` (of revision `revision` in the
    // editor), which is the scanned text itself or a text before it
    // followed by it (directly or after one line feed): its characters as
    // scanned ahead are noted instead of a pass over the text. The text
    // before must be the one noted last (told by its hash), or the text of
    // revision `appended_to` the scanned one was appended to, when that one
    // is noted. Anything else is left for note_app_text.
    void adopt_group_text(std::size_t index, std::string_view text, text::ScannedText scanned,
                          std::uint64_t revision = 0, std::uint64_t appended_to = 0);
    // Hands the built atlas to `texture` (uploaded once, then the atlas's
    // own copy of the pixels is freed) and sends later glyphs there too.
    // The texture must outlive the library's use of it.
    void attach_texture(AtlasTexture& texture);
    // Between frames: rasterises noted characters that have no glyph yet
    // into the free part of the texture and adds them to the fonts, for at
    // most about `budget_ms` milliseconds (a big paste is spread over a few
    // frames). True when any glyph was added.
    // A rescale's atlas, once its worker has built it, replaces the one in
    // use here too (true then as well).
    bool add_pending_glyphs(ImGuiIO& io, double budget_ms = kGlyphBudgetMs);
    bool add_pending_glyphs(double budget_ms = kGlyphBudgetMs) {
        return add_pending_glyphs(ImGui::GetIO(), budget_ms);
    }
    static constexpr double kGlyphBudgetMs = 6.0;

    bool has_korean_font() const { return korean_.has_value(); }
    bool has_pending() const { return dirty_ || rescaling_ != nullptr; }
    float baked_scale() const { return baked_scale_; }
    int build_count() const { return build_count_; }  // whole-atlas builds
    double last_build_ms() const { return last_build_ms_; }  // wall time of the last atlas build
    long glyphs_added() const { return glyphs_added_; }  // glyphs added after the build
    bool texture_full() const { return texture_full_; }
    // The code point (private use) at which the atlas keeps a glyph for `c`
    // (above U+FFFF), or 0 when no font has one.
    ImWchar glyph_code_for(char32_t c) const;

    // The library registered with the current ImGui context, or null.
    static const FontLibrary* of_current_context();

private:
    // The atlas reads the files at every rebuild but never owns them: the
    // library keeps them mapped for its lifetime, so the atlas must not be
    // rebuilt by anyone else once the library is gone.
    struct FontFile {
        FontFileBytes bytes;
        int index = 0;  // face in a collection
    };
    using CharSet = std::vector<std::uint64_t>;  // one bit per BMP character
    // A font that receives user characters after the build, with the faces
    // that may hold them in the order the atlas merged them.
    struct UserFont {
        ImFont* font = nullptr;
        std::vector<FT_FaceRec_*> faces;
        bool names_only = false;  // the name size: gets only names_
        // The monospace font: what its own face lacks is the body font's
        // glyph (the same faces at the same size), shared rather than drawn
        // twice. Null where the body font is ImGui's default font.
        ImFont* shares_from = nullptr;
        // A size that gets user characters only when a label asks for them
        // (note_drawn), never the workspace's whole text.
        bool on_demand = false;
        CharSet asked = CharSet(65536 / 64, 0);  // note_drawn's characters for this font
        CharSet asked_done = CharSet(65536 / 64, 0);
    };
    // What one atlas build bakes, copied from the library's sets when it
    // starts, so a build on a worker never reads sets the frames change.
    struct BuildPlan {
        float scale = 1.0f;
        CharSet interface, wanted, names;
        std::vector<char32_t> astral;
        // Start-up: ImGui bakes only `seed` at each size while workers
        // rasterise each size's other characters (late_chars) in parallel.
        bool late = false;
        CharSet seed = CharSet(65536 / 64, 0);
        std::array<std::vector<char32_t>, kFontSizes.size()> late_chars;
        ImVector<ImWchar> interface_ranges, user_ranges, name_ranges, seed_ranges;  // the atlas points into these
    };
    struct PendingBuild;
    struct LateBake;
    std::unique_ptr<LateBake> start_late_bake(const BuildPlan& plan) const;
    void place_late_bake(LateBake& bake, const BuildPlan& plan, ImFontAtlas& atlas);
    struct RetiredAtlas {
        void operator()(ImFontAtlas* atlas) const;
    };
    void build(ImGuiIO& io);
    BuildPlan make_plan(bool parallel_bake) const;
    bool fill_atlas(ImFontAtlas& atlas, BuildPlan& plan) const;
    void finish_build(ImGuiIO& io, ImFontAtlas& atlas, BuildPlan& plan, LateBake* late);
    void start_rescale();
    void poll_rescale(ImGuiIO& io);
    static float clamp_scale(float pixels_per_point);
    void after_build(ImFontAtlas& atlas, const BuildPlan& plan, LateBake* late);
    std::optional<FontFile> load(const FontFinder& finder, FontRole role) const;
    FT_FaceRec_* open_face(const std::optional<FontFile>& file) const;
    void close_faces();
    void note_astral(char32_t c);
    // Into `set`, and into `also` where given.
    void note_into(std::string_view utf8, CharSet& set, CharSet* also = nullptr);
    void note_group_text(std::size_t index, std::string_view text, std::uint64_t revision);
    void note_group_texts(const std::vector<GroupData>& groups, std::span<const std::uint64_t> revisions);
    void want(char32_t c, CharSet& set);
    bool add_glyph(const UserFont& target, char32_t c, ImWchar code);
    static bool share_glyph(const UserFont& target, ImWchar code);
    void share_user_glyphs(const UserFont& target, const BuildPlan& plan);
    void place_pixels(PackedRect at, int width, int height, const std::vector<unsigned char>& pixels);

    std::optional<FontFile> korean_, mono_, symbols_, emoji_;
    FT_LibraryRec_* freetype_ = nullptr;
    FT_FaceRec_* emoji_face_ = nullptr;  // rasterises glyphs above U+FFFF
    FT_FaceRec_* korean_face_ = nullptr;  // these three rasterise glyphs added after the build
    FT_FaceRec_* mono_face_ = nullptr;
    FT_FaceRec_* symbols_face_ = nullptr;
    CharSet interface_ = CharSet(65536 / 64, 0);  // baked at every size
    CharSet wanted_ = CharSet(65536 / 64, 0);     // user characters, at the body size and monospace
    CharSet baked_ = CharSet(65536 / 64, 0);      // of wanted_: the fonts have them (or no face has)
    CharSet names_ = CharSet(65536 / 64, 0);      // group names' characters, at the name size
    CharSet names_baked_ = CharSet(65536 / 64, 0);
    bool dirty_ = true;
    // Which group texts' characters are noted, told without anything kept
    // per group (a record of each text would cost 24 bytes a group, 24 MB a
    // million groups). The editor gives every text it makes or is told of a
    // revision from one increasing counter, never twice (an undo or a load
    // gives fresh ones), and noted characters are never dropped; so once a
    // look went over every group, every text of a revision up to the highest
    // one it saw is noted, wherever it moves. A text above that needs a look,
    // except the few whose edits were followed (note_group_edit, then
    // group_text_revised) or that were scanned ahead (adopt_group_text): a
    // 498 MB text is never decoded whole again for a keystroke.
    bool text_noted(std::uint64_t revision) const;
    std::uint64_t noted_up_to_ = 0;
    std::vector<std::uint64_t> noted_above_;  // revisions above noted_up_to_ whose texts are noted
    // Texts told by their length and hash, where the revision cannot tell
    // them: a text of unknown revision (groups added or removed behind the
    // editor's back), and a long one, which after an undo or a load (fresh
    // revisions for every text) is hashed again in a fraction of the time
    // decoding it takes. A million short texts of known revisions keep
    // nothing here.
    struct HashedText {
        std::size_t size = 0;
        std::uint64_t hash = 0;
    };
    static constexpr std::size_t kHashedTextMin = 64 * 1024;  // bytes of a text that keeps its hash
    std::unordered_map<std::size_t, HashedText> hashed_texts_;  // by group index
    // Notes group `index`'s whole text unless its hash tells it was noted.
    void note_hashed_text(std::size_t index, std::string_view text, bool keep_hash);
    void forget_noted_texts();  // another editor: its revisions tell nothing of these texts
    std::uint64_t noted_texts_version_ = 0;  // the editor's texts version of the last look; 0: none
    std::uint64_t noted_shape_version_ = 0;  // the editor's shape version when the names were looked at
    const GroupData* noted_groups_ = nullptr;  // the list looked at last
    std::size_t noted_group_count_ = 0;
    std::size_t noted_text_count_ = 0;  // groups in the last look at the texts
    std::vector<char32_t> astral_;                    // glyph i sits at kAstralTop - i
    std::size_t astral_baked_ = 0;                    // astral_[0, n) are in the fonts
    std::unordered_map<char32_t, ImWchar> astral_code_;  // 0: no font has it
    ImVector<ImWchar> interface_ranges_, user_ranges_, name_ranges_, seed_ranges_;  // glyph ranges the atlas points into
    std::vector<UserFont> user_fonts_;
    ShelfPacker packer_;
    int texture_height_ = kAtlasHeight;
    bool texture_full_ = false;
    AtlasTexture* texture_ = nullptr;
    // Glyphs placed before a texture is attached: the rows from
    // staging_top_ down, full texture width, uploaded with the atlas.
    std::vector<unsigned char> staging_;
    int staging_top_ = 0;
    long glyphs_added_ = 0;
    ContextLink link_;                                // found by display_text through the context
    int build_count_ = 0;
    float scale_ = 1.0f;        // pixels per point the window asks for
    float baked_scale_ = 1.0f;  // the one the atlas in use is baked at
    std::unique_ptr<PendingBuild> rescaling_;  // the atlas at scale_, while it is built
    std::unique_ptr<ImFontAtlas, RetiredAtlas> retired_;  // the atlas a rescale replaced
    double last_build_ms_ = 0.0;
};

// note_group_edit on the library registered with the current ImGui
// context; nothing without one (headless drawing).
void note_group_edit_in_context(std::size_t group, const TextEdit& edit);
// adopt_group_text the same way.
void adopt_group_text_in_context(std::size_t group, std::string_view text, text::ScannedText scanned,
                                 std::uint64_t revision, std::uint64_t appended_to = 0);
// group_text_revised the same way.
void group_text_revised_in_context(std::size_t group, std::string_view text, std::uint64_t before,
                                   std::uint64_t after);

// Text on its way to a label or button: the button emoji 📋 💾 📂 (above
// U+FFFF, which 16-bit ImGui cannot draw) become the private-use code
// points of their glyphs in the atlas, and so does any other character
// above U+FFFF the current context's FontLibrary has a glyph for. Every
// other byte passes unchanged. For display only: never store the result.
std::string display_text(std::string_view utf8);

// Asks the current context's FontLibrary for the glyphs of `utf8` in the
// font pushed now (FontLibrary::note_drawn); they are drawn from the next
// frame on. Nothing without a library.
void note_drawn_text(std::string_view utf8);

// Pushes the regular (proportional) font at `size` points (the nearest
// baked size). Pair with pop_font().
void push_font(float size);
// Pushes the monospace font at the body size. Pair with pop_font().
void push_mono_font();
void pop_font();

}  // namespace kalvo::ui
