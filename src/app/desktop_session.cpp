// The platform's dialogs and clipboard, and ImGui's clipboard hooks.
#include "app/desktop_session.hpp"

#include <SDL.h>

#include <cstdlib>

#include "app/file_actions.hpp"
#include "core/text_template.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

namespace {

// SDL 2.26 sends a clipboard text in one X request and reads only one
// transfer; above about a megabyte it fails one way or the other.
constexpr std::size_t kSdlClipboardLimit = 1u << 20;
static_assert(ExportTiming{}.in_frame_bytes >= kSdlClipboardLimit,
              "a copy the toolkit's clipboard could take is made on the window's thread");

std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

#ifndef _WIN32
// The clipboard program a failing copy names.
std::string sdl_clipboard_tool(const std::vector<ClipboardTool>& tools) {
    return tools.empty() ? std::string("xclip") : tools.front().copy.front();
}
#endif

}  // namespace

void pump_window_events_without_drawing() {
    SDL_PumpEvents();
    for (Uint32 type : {SDL_KEYDOWN, SDL_TEXTINPUT, SDL_TEXTEDITING, SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL})
        SDL_FlushEvent(type);
}

bool quit_requested() {
    // Looked at, not taken: the event loop ends on it once the dialog is gone.
    SDL_Event quit;
    return SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

std::string SdlClipboard::set_text(std::string_view text) {
    if (text.size() > limit_) return fill_template(ui::text::kClipboardTooLarge, {tool_});
    SDL_ClearError();  // SDL keeps an old error text after a success
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        const std::string why = SDL_GetError();
        return why.empty() ? std::string("SDL_SetClipboardText") : why;
    }
    return {};
}

std::string SdlClipboard::set_text(TextBlocks& text) {
    if (text.size() > limit_) return fill_template(ui::text::kClipboardTooLarge, {tool_});
    return set_text(joined(text));
}

std::optional<std::string> SdlClipboard::get_text() {
    if (SDL_HasClipboardText() != SDL_TRUE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    return copy;
}

struct DesktopSession::Parts {
    CombinatorApp* app = nullptr;
    std::string pasted;  // ImGui reads the pasted text after the hook returns
#ifndef _WIN32
    PosixProcessRunner runner;
    PortalFileDialog portal{pump_window_events_without_drawing, quit_requested};
    ProgramDialog zenity{runner, zenity_arguments, zenity_outcome, pump_window_events_without_drawing,
                         quit_requested};
    ProgramDialog kdialog{runner, kdialog_arguments, kdialog_outcome, pump_window_events_without_drawing,
                          quit_requested};
    DialogChain dialogs{{&portal, &zenity, &kdialog}, "zenity"};
    std::vector<ClipboardTool> tools = clipboard_tools_for(env("WAYLAND_DISPLAY"), env("DISPLAY"));
    SdlClipboard sdl_clipboard{kSdlClipboardLimit, sdl_clipboard_tool(tools)};
    ToolClipboard clipboard{runner, tools, &sdl_clipboard, pump_window_events_without_drawing};
    // For copies on a worker thread: the same programs, no window events
    // pumped, and no toolkit clipboard (its calls belong to the window's
    // thread). Such copies are all above the toolkit's limit anyway, so
    // without a program this fallback only names the one to install.
    SdlClipboard too_large{0, sdl_clipboard_tool(tools)};
    ToolClipboard worker_clipboard{runner, tools, &too_large};
#else
    WindowsFileDialog dialogs;
    WindowsClipboard clipboard;  // no window of its own: any thread may use it
    WindowsClipboard& worker_clipboard = clipboard;
#endif

    static void set_text(void* user, const char* text) {
        auto* self = static_cast<Parts*>(user);
        const std::string failure = self->clipboard.set_text(text != nullptr ? text : "");
        if (!failure.empty() && self->app != nullptr)
            post_status(*self->app, fill_template(ui::text::kCopyFailed, {failure}), true);
    }
    static const char* get_text(void* user) {
        auto* self = static_cast<Parts*>(user);
        std::optional<std::string> text = self->clipboard.get_text();
        self->pasted = text ? std::move(*text) : std::string();
        return self->pasted.c_str();
    }
};

DesktopSession::DesktopSession() : parts_(std::make_unique<Parts>()) {}
DesktopSession::~DesktopSession() = default;

void DesktopSession::attach(CombinatorApp& app, ImGuiIO& io) {
    parts_->app = &app;
    app.desktop.dialogs = &parts_->dialogs;
    app.desktop.clipboard = &parts_->clipboard;
    app.desktop.worker_clipboard = &parts_->worker_clipboard;
    io.ClipboardUserData = parts_.get();
    io.SetClipboardTextFn = &Parts::set_text;
    io.GetClipboardTextFn = &Parts::get_text;
}

}  // namespace kalvo
