// About tab: a centred column with the emblem, product name and version,
// tagline, the maker's lines and the web link. The maker's lines come from
// the build; an empty one is left out (with the developer's caption when
// there is no developer).
#include <algorithm>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/settings/maker_details.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/settings/web_link.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

// Internal linkage: a build may compile this file alone with other maker
// details (the end-to-end test's copy of the window does).
constexpr std::string_view kDeveloper = KALVO_MAKER_DEVELOPER;
constexpr std::string_view kWebAddress = KALVO_MAKER_WEB_ADDRESS;
constexpr std::string_view kContact = KALVO_MAKER_CONTACT;
constexpr std::string_view kCredit = KALVO_MAKER_CREDIT;
constexpr std::string_view kRights = KALVO_MAKER_RIGHTS;

constexpr float kEmblemSize = 48.0f;
constexpr float kNameSize = 22.0f;
constexpr float kVersionSize = 12.0f;
constexpr float kTaglineSize = 13.0f;
constexpr float kCaptionSize = 11.0f;
constexpr float kDeveloperSize = 16.0f;
constexpr float kLinkSize = 13.0f;
constexpr float kContactSize = 12.0f;
constexpr float kSmallPrintSize = 11.0f;

void centre_next(float width) {
    float avail = ImGui::GetContentRegionAvail().x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (avail - width) * 0.5f));
}

void centred_label(std::string_view text, float size, Rgb rgb) {
    centre_next(text_size(text, size).x);
    label(text, size, rgb);
}

// The "◆" emblem at 48 points, painted as a shape: baking a font at 48
// points for one glyph would grow every atlas rebuild, and a glyph scaled
// up from a smaller size would be blurred.
void emblem(Rgb rgb) {
    const float width = kEmblemSize * 0.75f;
    centre_next(width);
    ImVec2 min = ImGui::GetCursorScreenPos();
    ImGui::Dummy({width, kEmblemSize});
    ImVec2 c{min.x + width * 0.5f, min.y + kEmblemSize * 0.5f};
    const float r = width * 0.5f;
    ImGui::GetWindowDrawList()->AddQuadFilled({c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y},
                                               colour(rgb));
    log_last_item(text::kLogoMark);
}

}  // namespace

void draw_about_tab(CombinatorApp& app, const ThemePalette& theme) {
    gap(20.0f);
    emblem(theme.accent);
    gap(6.0f);
    centred_label(text::kWindowTitle, kNameSize, theme.text_primary);
    centred_label(text::kVersion, kVersionSize, theme.text_muted);
    gap(6.0f);
    centred_label(text::kTagline, kTaglineSize, theme.text_secondary);
    if (!kDeveloper.empty()) {
        gap(16.0f);
        centred_label(text::kDeveloperCaption, kCaptionSize, theme.text_muted);
        centred_label(kDeveloper, kDeveloperSize, theme.text_primary);
    }
    if (!kWebAddress.empty() || !kContact.empty()) gap(6.0f);
    if (!kWebAddress.empty()) {
        centre_next(text_size(kWebAddress, kLinkSize).x);
        if (web_link(kWebAddress, kLinkSize, theme.accent)) open_web_link(app, kWebAddress);
    }
    if (!kContact.empty()) centred_label(kContact, kContactSize, theme.text_secondary);
    if (!kCredit.empty() || !kRights.empty()) gap(16.0f);
    if (!kCredit.empty()) centred_label(kCredit, kSmallPrintSize, theme.text_muted);
    if (!kCredit.empty() && !kRights.empty()) gap(8.0f);
    if (!kRights.empty()) centred_label(kRights, kSmallPrintSize, theme.text_muted);
}

}  // namespace kalvo::ui
