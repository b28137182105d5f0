// Results tab: the dedup and sort defaults of a new start, which change the
// settings in memory only (the next save of any kind writes them), and the
// line ending of copied and saved results, saved on each click.
#include <imgui.h>

#include "app/persistence/settings.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_style.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

void draw_results_tab(CombinatorApp& app, const ThemePalette& theme) {
    AppSettings& settings = app.settings;
    settings_heading(text::kDefaultOptionsHeading, theme);
    gap(4.0f);
    settings_check_box(text::kAutoDedupCheck, settings.auto_dedup);
    settings_check_box(text::kAutoSortCheck, settings.auto_sort);

    gap(12.0f);
    settings_heading(text::kLineEndingHeading, theme);
    settings_caption(text::kLineEndingCaption, theme);
    gap(4.0f);
    for (LineEnding ending : {LineEnding::CRLF, LineEnding::LF}) {
        if (settings_radio(text::kLineEndings[static_cast<std::size_t>(ending)], settings.line_ending == ending)) {
            settings.line_ending = ending;
            save_settings(settings);
        }
    }
}

}  // namespace kalvo::ui
