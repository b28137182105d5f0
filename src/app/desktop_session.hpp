// The real desktop behind CombinatorApp's actions: file dialogs and the
// clipboard of this platform, kept alive for the window's lifetime, and
// ImGui's clipboard hooks routed through the same clipboard so every
// Ctrl+C and Ctrl+V in the program handles texts of any size.
#pragma once

#include <memory>
#include <string>

#include <imgui.h>

#include "app/combinator_app.hpp"
#include "platform/clipboard.hpp"
#include "platform/file_dialog.hpp"

namespace kalvo {

// While a dialog or clipboard program runs the window draws nothing but
// keeps answering its window manager (so it is not marked as hung). Input
// meant for it meanwhile is dropped; releases are kept so no key stays held.
void pump_window_events_without_drawing();
// True once the program has been asked to quit (a quit signal, the session
// ending): an open dialog is then closed at once so the exit hook runs.
bool quit_requested();

// The window toolkit's own clipboard: texts up to `limit` bytes, for a
// desktop without clipboard programs (above that the toolkit's single X
// request would be refused and end the program). A larger text fails,
// naming `tool` as the program to install.
class SdlClipboard : public Clipboard {
public:
    SdlClipboard(std::size_t limit, std::string tool) : limit_(limit), tool_(std::move(tool)) {}
    std::string set_text(std::string_view text) override;
    // Refused by its size before anything is joined.
    std::string set_text(TextBlocks& text) override;
    std::optional<std::string> get_text() override;

private:
    std::size_t limit_;
    std::string tool_;
};

class DesktopSession {
public:
    DesktopSession();  // after the video subsystem started
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Points app.desktop at this session and routes ImGui's clipboard hooks
    // through it. Call after the ImGui backend installed its own hooks.
    void attach(CombinatorApp& app, ImGuiIO& io);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace kalvo
