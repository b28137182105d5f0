// Cost of the frame in which new Hangul syllables first appear: noting the
// workspace text, rasterising the new glyphs into the texture and adding
// them to the fonts, then drawing the whole window. Workspaces hold 100,
// 1,000 or (nearly) all 11,172 syllables before 1, 10 or 100 new ones are
// typed. Headless (no GPU): uploads go to a texture in memory, copied like
// the GPU driver would copy them.
//
//   whole/W/N   every new glyph added in the one frame (no budget)
//   frame/W/N   the window's frame with its per-frame glyph budget; the
//               remaining syllables follow in the next frames
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/app_lifecycle.hpp"
#include "app/combinator_app.hpp"
#include "app/frame.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/palette.hpp"
#include "ui/fonts.hpp"
#include "ui/text/utf8.hpp"

namespace {

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr int kSyllables = 11172;

class MemoryTexture final : public kalvo::ui::AtlasTexture {
public:
    void create(int w, int h) override {
        width_ = w;
        pixels_.assign(static_cast<std::size_t>(w) * h, 0);
    }
    void upload(int x, int y, int w, int h, const unsigned char* data) override {
        for (int row = 0; row < h; ++row)
            std::memcpy(&pixels_[static_cast<std::size_t>(y + row) * width_ + x],
                        data + static_cast<std::size_t>(row) * w, static_cast<std::size_t>(w));
    }
    ImTextureID id() const override { return reinterpret_cast<ImTextureID>(1); }

private:
    int width_ = 0;
    std::vector<unsigned char> pixels_;
};

// Syllables [first, first + count) of the Hangul block, ten to a line.
std::string syllables(int first, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        kalvo::ui::text::append_utf8(text, kFirstSyllable + static_cast<char32_t>(first + i));
        if (i % 10 == 9) text += '\n';
    }
    return text;
}

void new_syllables_frame(benchmark::State& state, int workspace, int fresh, bool budgeted) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 900.0f);
    io.DeltaTime = 1.0f / 60.0f;
    {
        auto app = std::make_unique<kalvo::CombinatorApp>();
        kalvo::ui::FontLibrary fonts;
        MemoryTexture texture;
        // Default settings and workspace, whatever this machine's user has
        // stored; the workspace's syllables are in the atlas from the start,
        // as after a restored session.
        const int base = std::min(workspace, kSyllables - fresh);
        app->theme = kalvo::resolve_palette(kalvo::ThemeMode::Dark, app->settings.accent_color, nullptr);
        kalvo::ui::apply_theme(app->theme, ImGui::GetStyle());
        kalvo::build_default_workspace(*app);
        app->workspace.groups.at(0).text = syllables(0, base);
        fonts.note_app_text(*app);
        fonts.initialise(io);
        fonts.attach_texture(texture);
        auto frame = [&] {
            fonts.note_app_text(*app);
            fonts.add_pending_glyphs(budgeted ? kalvo::ui::FontLibrary::kGlyphBudgetMs : 1e9);
            ImGui::NewFrame();
            kalvo::update_frame(*app);
            ImGui::Render();
        };
        frame();
        frame();
        int next = base;
        for (auto _ : state) {
            if (next + fresh > kSyllables) {
                state.SkipWithError("ran out of new syllables");
                break;
            }
            state.PauseTiming();
            app->workspace.groups.at(1).text += syllables(next, fresh);
            next += fresh;
            state.ResumeTiming();
            frame();
            state.PauseTiming();
            while (fonts.has_pending()) frame();  // the rest, for the next iteration's sake
            state.ResumeTiming();
        }
        state.counters["workspace"] = base;
        state.counters["glyphs_added"] = static_cast<double>(fonts.glyphs_added());
        state.counters["texture_full"] = fonts.texture_full() ? 1 : 0;
    }
    ImGui::DestroyContext(context);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (bool budgeted : {false, true}) {
        for (int workspace : {100, 1000, kSyllables}) {
            for (int fresh : {1, 10, 100}) {
                const std::string name = std::string(budgeted ? "frame/" : "whole/") + std::to_string(workspace) +
                                         "/" + std::to_string(fresh);
                // Each iteration needs syllables not yet in the workspace.
                const int available = (kSyllables - std::min(workspace, kSyllables - fresh)) / fresh;
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
                    new_syllables_frame(s, workspace, fresh, budgeted);
                })->Unit(benchmark::kMillisecond)->Iterations(std::min(20, std::max(1, available)));
            }
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
