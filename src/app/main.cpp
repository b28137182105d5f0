// Entry point of the windowed program: the SDL2 window with an OpenGL 3
// context, ImGui on top, and an event loop that draws only while something
// changes so an idle window costs no CPU.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "app/app_lifecycle.hpp"
#include "app/desktop_failures.hpp"
#include "app/desktop_guard.hpp"
#include "app/desktop_session.hpp"
#include "app/file_actions.hpp"
#include "app/file_drop.hpp"
#include "app/frame.hpp"
#include "app/gl_atlas_texture.hpp"
#include "app/key_batch.hpp"
#include "app/mouse_buttons.hpp"
#include "app/persistence/settings.hpp"
#include "app/progress_pacer.hpp"
#include "app/video_driver.hpp"
#include "app/window_icon.hpp"
#include "platform/command_line.hpp"
#include "platform/process_cpu.hpp"
#include "platform/utf8_path.hpp"
#include "app/window_scale.hpp"
#include "app/window_size.hpp"
#include "ui/fonts.hpp"
#include "ui/ime.hpp"
#include "ui/ui_text.hpp"

namespace {

using namespace kalvo;

// Frames drawn after each input event so ImGui's hover, focus and layout
// settle (a click changes what the next frames show).
constexpr int kSettleFrames = 3;
// An idle window still looks at its queue this often: under load X11 can
// deliver an event (a close request) without waking SDL_WaitEvent, and a
// bounded wait answers it within this time instead of at the next event.
constexpr int kIdleWaitMs = 250;
constexpr Uint32 kGlyphFrameMs = 16;

// CPU of the window's own threads (`window_threads`, taken once it has
// drawn: the event loop and the GL driver's), or of the whole process where
// threads cannot be followed: what a frame costs.
double window_cpu_ms(const std::vector<long>& window_threads) {
    const double window = threads_cpu_ms(window_threads);
    return window < 0.0 ? process_cpu_ms() : window;
}

// CPU of everything but the window's own threads: the workers, their
// helpers included. -1 where threads cannot be followed.
double work_cpu_ms(const std::vector<long>& window_threads) {
    const double window = threads_cpu_ms(window_threads);
    return window < 0.0 ? -1.0 : std::max(0.0, process_cpu_ms() - window);
}

int fail(std::string_view why) {
    std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(why.size()), why.data());
    return 1;
}

// SDL falls back to drivers that show nothing when no display is reachable;
// a window nobody can see is a start-up failure, not a running program.
bool is_invisible_driver(const char* driver) {
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy" || name.empty();
}

struct SdlSession {
    ~SdlSession() { SDL_Quit(); }
};

struct WindowParts {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ~WindowParts() {
        if (gl != nullptr) SDL_GL_DeleteContext(gl);
        if (window != nullptr) SDL_DestroyWindow(window);
    }
};

void set_icon(SDL_Window* window, IconPixels& pixels) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) return;  // a missing icon does not stop the program
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The backend reads the modifiers from SDL_GetModState(), which already
// reflects every event SDL has pumped: a quick Ctrl+A whose Ctrl release is
// still queued would reach ImGui as a plain A. The modifiers recorded in the
// key event itself are the ones that belong with it.
void apply_event_modifiers(Uint16 mod) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
}

// Dispatches one event; false when it asks the program to close.
bool handle_event(const SDL_Event& event, SDL_Window* window, ui::ImeComposition& ime, MouseButtons& mouse,
                  CombinatorApp& app) {
    if (ime.handle_event(event)) return true;
    if (take_drop_event(app, event, window)) return true;
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_KEYDOWN) app.key_downs.note(event.key.keysym.scancode);
    mouse.handle(event);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) apply_event_modifiers(event.key.keysym.mod);
    if (event.type == SDL_QUIT) return false;
    return !(event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
             event.window.windowID == SDL_GetWindowID(window));
}

void draw_frame(CombinatorApp& app, ui::FontLibrary& fonts, ui::ImeComposition& ime, MouseButtons& mouse,
                SDL_Window* window, DisplayScaleWatch& scale_watch, bool& wants_more) {
    ImGuiIO& io = ImGui::GetIO();
    if (scale_watch.take()) {
        const float before = fonts.scale();
        if (fonts.rescale(window_display_scale(window))) keep_size_in_points(window, before, fonts.scale());
    }
    fonts.note_app_text(app);
    fonts.note_text(ime.preedit());
    fonts.add_pending_glyphs();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    mouse.apply(io);
    lay_out_in_points(io, fonts.scale());
    ImGui::NewFrame();
    wants_more = update_frame(app) || fonts.has_pending();
    ime.draw_and_place();
    ImGui::Render();
    glViewport(0, 0, static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
               static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
    const ImVec4 clear = window_clear_colour(app);
    glClearColor(clear.x, clear.y, clear.z, clear.w);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window);
}

// `start_file`: a workspace file to open instead of the restored session
// (the desktop passes the file the user opened the program with), or null.
int run(const char* start_file) {
    const AppSettings start_settings = load_settings();
    IconPixels icon = build_window_icon();
    const std::string title(ui::text::kWindowTitle);

    SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
    // SDL 2.26 takes the X11 WM_CLASS only from this variable (else the
    // executable's name); desktops group and label windows by it.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", title.c_str(), 1);
#ifdef _WIN32
    // The window is sized and laid out in points on a scaled display (the
    // manifest declares per-monitor DPI awareness): SDL reports its size in
    // points and the drawable in pixels, so everything scales with the
    // monitor the window is on, also after it moves to another one.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#endif
#if defined(__unix__) && !defined(__APPLE__)
    // Wayland only where a compositor is named (see video_driver.hpp).
    if (const auto driver = video_driver_hint(std::getenv("SDL_VIDEODRIVER"), std::getenv("WAYLAND_DISPLAY")))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver->c_str());
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return fail(SDL_GetError());
    SdlSession sdl;
    DisplayScaleWatch scale_watch;
    if (is_invisible_driver(SDL_GetCurrentVideoDriver())) {
        return fail(std::string("no display to show the window on (video driver \"") +
                    (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "") + "\")");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    WindowParts parts;
    const WindowSize size = initial_window_size(start_settings.window_width, start_settings.window_height);
    parts.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, size.width,
                                    size.height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (parts.window == nullptr) return fail(SDL_GetError());
    // Sizes are points: where the window system counts pixels (X11), the
    // window is made as many pixels as its points take on this display.
    const float scale = window_display_scale(parts.window);
    const float units = window_units_per_point(parts.window, scale);
    if (units != 1.0f)
        SDL_SetWindowSize(parts.window, static_cast<int>(static_cast<float>(size.width) * units),
                          static_cast<int>(static_cast<float>(size.height) * units));
    SDL_SetWindowMinimumSize(parts.window, static_cast<int>(kMinWindowWidth * units),
                             static_cast<int>(kMinWindowHeight * units));
    set_icon(parts.window, icon);
    parts.gl = SDL_GL_CreateContext(parts.window);
    if (parts.gl == nullptr) return fail(SDL_GetError());
    SDL_GL_MakeCurrent(parts.window, parts.gl);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the program keeps no toolkit state file
    io.LogFilename = nullptr;
    // Nothing redraws an idle window, so a blinking cursor would freeze
    // half-way; a steady one is always right.
    io.ConfigInputTextCursorBlink = false;

    CombinatorApp app;
    ui::FontLibrary fonts;
    ui::ImeComposition ime;
    MouseButtons mouse;
    GlAtlasTexture atlas_texture;
    if (!ImGui_ImplSDL2_InitForOpenGL(parts.window, parts.gl) || !ImGui_ImplOpenGL3_Init("#version 130")) {
        ImGui::DestroyContext(context);
        return fail("the window's OpenGL renderer could not start");
    }
    // The renderer's objects are made before the real atlas exists: its
    // own font texture (RGBA, of a throwaway default atlas) is dropped at
    // once, and the atlas goes to the single-channel texture instead.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    fonts.set_scale(scale);
    create_app(app, fonts, io, ImGui::GetStyle());
    DesktopGuard guard([&app] { run_exit_hook(app); });
    fonts.attach_texture(atlas_texture);
    DesktopSession desktop;
    desktop.attach(app, io);
    if (start_file != nullptr) load_workspace_file_from(app, path_from_utf8(start_file));

    int settle_frames = kSettleFrames;
    bool wants_more = false;
    bool running = true;
    KeyBatch batch;
    Uint32 last_frame_ms = 0;
    ProgressPacer pacer;
    std::vector<long> window_threads;
    int finished_at_last_frame = 0;
    while (running) {
        SDL_Event event;
        batch.begin();
        if (batch.deferred) {
            // The release held back from the previous batch.
            event = *batch.deferred;
            batch.deferred.reset();
            running = handle_event(event, parts.window, ime, mouse, app);
            settle_frames = kSettleFrames;
        } else if (settle_frames <= 0 && !wants_more) {
            if (SDL_WaitEventTimeout(&event, kIdleWaitMs) == 0) continue;
            if (batch.take(event)) running = handle_event(event, parts.window, ime, mouse, app);
            settle_frames = kSettleFrames;
        } else if (settle_frames <= 0 && fonts.has_pending()) {
            // Glyphs still to add: at the frame rate, paced even where the
            // swap does not wait for the display.
            const Uint32 elapsed = SDL_GetTicks() - last_frame_ms;
            if (elapsed < kGlyphFrameMs &&
                SDL_WaitEventTimeout(&event, static_cast<int>(kGlyphFrameMs - elapsed)) != 0) {
                if (batch.take(event)) running = handle_event(event, parts.window, ime, mouse, app);
                settle_frames = kSettleFrames;
            }
        } else if (settle_frames <= 0) {
            // A toast waiting to go, progress moving: a frame when the toast
            // is due to go, when the pacer grants one or when a worker has
            // ended; input at once.
            const bool working = background_work_running(app);
            const int wait = frame_wait_ms(working, app.status_message.has_value(), next_frame_delay_ms(app),
                                           static_cast<int>(SDL_GetTicks() - last_frame_ms));
            if (wait > 0 && SDL_WaitEventTimeout(&event, wait) != 0) {
                if (batch.take(event)) running = handle_event(event, parts.window, ime, mouse, app);
                settle_frames = kSettleFrames;
            } else {
                const double since = static_cast<double>(SDL_GetTicks() - last_frame_ms);
                const bool toast_due = app.status_message && since >= static_cast<double>(next_frame_delay_ms(app));
                const bool ended = finished_background_jobs(app) > finished_at_last_frame;
                const bool progress_due = (working || !app.status_message) &&
                                          pacer.due(process_cpu_ms(), work_cpu_ms(window_threads), since);
                if (!toast_due && !ended && !progress_due) continue;
            }
        }
        while (running && !batch.deferred && SDL_PollEvent(&event) != 0) {
            if (batch.take(event)) running = handle_event(event, parts.window, ime, mouse, app);
            settle_frames = kSettleFrames;
        }
        if (!running) {
            // Input handed on before the close request in this batch (the
            // release of a click made just before closing) still gets its
            // frame, so what the user did last is in the saved session.
            draw_frame(app, fonts, ime, mouse, parts.window, scale_watch, wants_more);
            break;
        }
        report_desktop_failures(guard, app);
        last_frame_ms = SDL_GetTicks();
        const double cpu_before = window_cpu_ms(window_threads);
        draw_frame(app, fonts, ime, mouse, parts.window, scale_watch, wants_more);
        // The frames after the one that wanted more count, settling frames
        // after input too: the pacer holds progress back until drawing is
        // within its share again.
        pacer.drew(window_cpu_ms(window_threads) - cpu_before);
        if (window_threads.empty()) window_threads = current_threads();
        if (!wants_more) pacer.end();
        else if (!pacer.active()) pacer.begin(process_cpu_ms(), work_cpu_ms(window_threads));
        finished_at_last_frame = finished_background_jobs(app);
        --settle_frames;
    }

    // A copy or file write still working ends before the clipboard it uses goes.
    app.export_job.reset();
    run_exit_hook(app);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    kalvo::Utf8Arguments arguments(argc, argv);
    return run(arguments.count() > 1 ? arguments.values()[1] : nullptr);
}
