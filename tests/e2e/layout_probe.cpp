// Prints where the window's widgets lie, so the end-to-end tests can drive
// the real window with xdotool without guessing coordinates. It builds the
// app exactly as the window does (settings from the same data folder, the
// same fonts and style), draws headless frames at the given inner size and
// prints one line per labelled widget: centre x, centre y, label.
//
//   kalvo_layout_probe WIDTH HEIGHT [GROUP_TEXT...] [--run] [--settings=TAB] [--rects]
//
// Each GROUP_TEXT ("\n" written as two characters) replaces the text of the
// next group; --run runs the combination before the last frames;
// --settings=TAB shows the settings page on tab number TAB (0 = Theme).
// --rects prints each widget's rectangle instead of its centre: min x, min y,
// max x, max y (whole points, the maxima exclusive), label.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <imgui.h>

#include "app/app_lifecycle.hpp"
#include "app/frame.hpp"
#include "core/combinator/engine.hpp"
#include "ui/fonts.hpp"
#include "ui/widget_log.hpp"

namespace {

std::string unescape_line_feeds(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void draw_frames(kalvo::CombinatorApp& app, kalvo::ui::FontLibrary& fonts, int count) {
    ImGuiIO& io = ImGui::GetIO();
    for (int i = 0; i < count; ++i) {
        fonts.note_app_text(app);
        fonts.add_pending_glyphs(1e9);
        io.DeltaTime = 1.0f / 60.0f;
        static_cast<kalvo::ui::WidgetLog*>(io.UserData)->clear();
        ImGui::NewFrame();
        kalvo::update_frame(app);
        ImGui::Render();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kalvo_layout_probe WIDTH HEIGHT [GROUP_TEXT...] [--run] [--settings=TAB] [--rects]\n");
        return 2;
    }
    ImGuiContext* context = ImGui::CreateContext();
    kalvo::ui::WidgetLog log;
    {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(std::strtof(argv[1], nullptr), std::strtof(argv[2], nullptr));
        io.UserData = &log;
        kalvo::CombinatorApp app;
        kalvo::ui::FontLibrary fonts;
        kalvo::create_app(app, fonts, io, ImGui::GetStyle());
        bool run = false;
        bool rects = false;
        std::size_t group = 0;
        for (int i = 3; i < argc; ++i) {
            std::string_view arg = argv[i];
            if (arg == "--run") {
                run = true;
            } else if (arg.starts_with("--settings=")) {
                app.show_settings = true;
                app.settings_tab = static_cast<kalvo::SettingsTab>(std::atoi(argv[i] + 11));
            } else if (arg == "--rects") {
                rects = true;
            } else if (group < app.workspace.groups.size()) {
                app.workspace.groups[group++].text = unescape_line_feeds(arg);
            }
        }
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        draw_frames(app, fonts, 3);
        if (run) {
            app.elapsed_ms = kalvo::run_combination(app.workspace.groups, app.workspace.patterns,
                                                    app.workspace.options, app.results);
            draw_frames(app, fonts, 3);
        }
        for (const auto& item : log.items) {
            if (rects) {
                std::printf("%d %d %d %d %s\n", static_cast<int>(item.min.x), static_cast<int>(item.min.y),
                            static_cast<int>(item.max.x), static_cast<int>(item.max.y), item.label.c_str());
                continue;
            }
            ImVec2 c = item.center();
            std::printf("%d %d %s\n", static_cast<int>(c.x), static_cast<int>(c.y), item.label.c_str());
        }
    }
    ImGui::DestroyContext(context);
    return 0;
}
