// Link items. ImGui 1.86 has no hyperlink widget: an invisible button takes
// the clicks and the text and underline are painted over it.
#include "ui/settings/web_link.hpp"

#include <string>

#include <imgui.h>

#include "core/text_template.hpp"
#include "platform/open_link.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

// Drawing a link and opening it are separate steps: the item only reports the click, and the
// caller then passes the address on to be opened. When that fails, the outcome is turned into a
// reason and put into the status message. The default case would also take Opened, but the caller
// rules that out first.
std::string_view failure_reason(OpenLinkOutcome outcome) {
    switch (outcome) {
        case OpenLinkOutcome::NoOpener: return text::kNoBrowser;
        case OpenLinkOutcome::RefusedAddress: return text::kAddressRefused;
        default: return text::kBrowserFailed;
    }
}

}  // namespace

bool web_link(std::string_view address, float size, Rgb rgb) {
    ImVec2 extent = text_size(address, size);
    // Read before the button is submitted, because that moves the cursor and the text must be
    // painted at the button's corner.
    ImVec2 min = ImGui::GetCursorScreenPos();
    // The address becomes part of the ID, so links to different addresses can share the "##link"
    // name in one window.
    ImGui::PushID(address.data(), address.data() + address.size());
    bool clicked = ImGui::InvisibleButton("##link", extent);
    ImGui::PopID();
    bool hovered = ImGui::IsItemHovered();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    std::string shown = display_label(address);
    push_font(size);
    note_drawn_text(shown);
    draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), min, colour(rgb), shown.c_str(),
                  shown.c_str() + shown.size());
    pop_font();
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // One unit above the bottom edge keeps the line within the item: a top of 100 and a height
        // of 16 put it at 115.
        float y = min.y + extent.y - 1.0f;
        draw->AddLine({min.x, y}, {min.x + extent.x, y}, colour(rgb), 1.0f);
    }
    log_last_item(address);
    return clicked;
}

void open_web_link(CombinatorApp& app, std::string_view address) {
    OpenLinkOutcome outcome = open_link(address);
    if (outcome != OpenLinkOutcome::Opened)
        post_status(app, fill_template(text::kLinkFailed, {failure_reason(outcome)}), true);
}

}  // namespace kalvo::ui
