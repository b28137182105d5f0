// Start-up and shut-down of the application object.
#include "app/app_lifecycle.hpp"

#include <exception>

#include "app/persistence/session.hpp"
#include "app/persistence/settings.hpp"
#include "core/combinator/engine.hpp"
#include "ui/theme/apply_theme.hpp"

namespace kalvo {

void build_default_workspace(CombinatorApp& app) {
    app.workspace.options.dedup_enabled = app.settings.auto_dedup;
    app.workspace.options.sort_enabled = app.settings.auto_sort;
    reset_workspace(app.workspace, app.results, app.elapsed_ms, app.custom_separator_mode,
                    app.settings.default_group_count, app.settings.default_separator);
    app.editor.start_from(app.workspace);
}

void create_app(CombinatorApp& app, ui::FontLibrary& fonts, ImGuiIO& io, ImGuiStyle& style) {
    app = CombinatorApp{};
    app.settings = load_settings();
    app.export_profiles = load_export_profiles();
    app.theme = resolve_palette(app.settings.theme_mode, app.settings.accent_color);
    ui::apply_theme(app.theme, style);
    build_default_workspace(app);
    if (app.settings.restore_on_start) restore_session(app.workspace);
    app.editor.start_from(app.workspace);
    // The atlas is built once, with the restored text's characters in it.
    fonts.note_app_text(app);
    fonts.initialise(io);
}

void run_exit_hook(const CombinatorApp& app) {
    // Neither write may end the process: a session save that runs out of
    // memory keeps the old session.json, and the settings are still written.
    if (app.settings.auto_save) {
        try {
            save_session(app.workspace);
        } catch (const std::exception&) {
        }
    }
    try {
        save_settings(app.settings);
    } catch (const std::exception&) {
    }
}

}  // namespace kalvo
