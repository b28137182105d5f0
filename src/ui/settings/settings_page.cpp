// Placeholder settings page: the header row ("설정" 16 pt on the left, the
// "닫기" button on the right). Closing only clears show_settings; the
// workspace is left exactly as it was.
#include "ui/settings/settings_page.hpp"

#include <algorithm>

#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

void draw_settings_page(CombinatorApp& app, const ThemePalette& theme) {
    constexpr float kTitleSize = 16.0f;
    // A secondary button in the quieter caption colour and smaller radius.
    ButtonLook close_look = secondary_button_look(theme);
    close_look.text = theme.text_secondary;
    close_look.rounding = 6.0f;

    ImVec2 close_size = styled_button_size(text::kSettingsClose, close_look);
    float title_h = line_height(kTitleSize);
    CentredRow row(std::max(title_h, close_size.y));
    row.item(title_h);
    label(text::kSettingsButton, kTitleSize, theme.text_primary);
    row.item_right(close_size.x, close_size.y);
    if (styled_button(text::kSettingsClose, close_look)) app.show_settings = false;
    row.end();
}

}  // namespace kalvo::ui
