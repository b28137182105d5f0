// Export tab: the result file format, saved on each click, and the folder
// of the last saved result file (recorded by the export, only shown here).
#include <imgui.h>

#include "app/persistence/result_format_choice.hpp"
#include "app/persistence/settings.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_style.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/ui_text.hpp"

namespace kalvo::ui {

namespace {
constexpr float kFolderSize = 12.0f;
}  // namespace

void draw_export_tab(CombinatorApp& app, const ThemePalette& theme) {
    AppSettings& settings = app.settings;
    settings_heading(text::kExportFormatHeading, theme);
    gap(4.0f);
    for (ExportFormat format : {ExportFormat::TXT, ExportFormat::CSV}) {
        if (settings_radio(text::kExportFormats[static_cast<std::size_t>(format)],
                           !app.export_xlsx && settings.default_export_format == format)) {
            settings.default_export_format = format;
            save_settings(settings);
            if (app.export_xlsx) {
                app.export_xlsx = false;
                save_xlsx_choice(false);
            }
        }
    }
    // XLSX is stored in a file of its own; settings.json keeps TXT or CSV.
    if (settings_radio(text::kXlsxFormat, app.export_xlsx) && !app.export_xlsx) {
        app.export_xlsx = true;
        save_xlsx_choice(true);
    }

    if (!settings.last_save_dir) return;
    gap(12.0f);
    settings_heading(text::kLastSaveDirHeading, theme);
    gap(4.0f);
    wrapped_label(*settings.last_save_dir, kFolderSize, theme.text_muted);
}

}  // namespace kalvo::ui
