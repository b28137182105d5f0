// Cost of one whole frame with the settings page shown, for each tab.
// Headless ImGui (default font, no renderer): the CPU side of a frame. The
// General tab's save-on-release never fires here (no mouse input).
#include <benchmark/benchmark.h>

#include <imgui.h>

#include "app/combinator_app.hpp"
#include "app/frame.hpp"

namespace {

void settings_page_frame(benchmark::State& state) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1050.0f, 800.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));

    kalvo::CombinatorApp app;
    app.show_settings = true;
    app.settings_tab = static_cast<kalvo::SettingsTab>(state.range(0));
    auto frame = [&] {
        ImGui::NewFrame();
        kalvo::update_frame(app);
        ImGui::Render();
    };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();
    ImGui::DestroyContext(context);
}

}  // namespace

// 0 Theme, 1 General, 2 Results, 3 Export, 4 Shortcuts, 5 Usage, 6 About.
BENCHMARK(settings_page_frame)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
