// "기본값 복원": every setting to its default, written at once.
#include "app/persistence/settings.hpp"
#include "ui/settings/settings_page.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

void restore_default_settings(CombinatorApp& app) {
    // The record's own initial values are the defaults, window size and
    // "no last save folder" included. The open window keeps its size.
    app.settings = AppSettings{};
    save_settings(app.settings);
    app.theme_dirty = true;
    post_status(app, std::string(text::kDefaultsRestored), false);
}

}  // namespace kalvo::ui
