// Export tab: the result file format (TXT or CSV), stored on each click,
// with a note on the "내보내기 형식" chooser, and the folder of the last
// saved result file (recorded by the export, only shown here).
#include <imgui.h>

#include "core/text_template.hpp"
#include "app/persistence/settings.hpp"
#include "ui/main_view/ad_export_panel.hpp"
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
    // TXT and CSV, settings.json's two values, saved on every click.
    // Choosing one also makes the plain list a text file again if it was a
    // workbook.
    for (ExportFormat format : {ExportFormat::TXT, ExportFormat::CSV}) {
        if (settings_radio(text::kExportFormats[static_cast<std::size_t>(format)],
                           settings.default_export_format == format)) {
            settings.default_export_format = format;
            save_settings(settings);
            app.export_choice_request = ExportChoice{std::nullopt, ExportFileType::Text, std::nullopt};
        }
    }
    // XLSX and the platforms are chosen beside "💾 파일 저장"; the page says
    // so, and names the choice when it is not the ticked format.
    const ExportProfiles& profiles = app.export_profiles;
    const bool text_file = profiles.selected == AdPlatform::Plain && profiles.plain().file_type == ExportFileType::Text;
    gap(2.0f);
    wrapped_label(text_file ? std::string(text::kExportChooserNote)
                            : fill_template(text::kExportChooserInForce,
                                            {export_choice_label(profiles, settings.default_export_format)}),
                  kFolderSize, theme.text_muted);

    if (!settings.last_save_dir) return;
    gap(12.0f);
    settings_heading(text::kLastSaveDirHeading, theme);
    gap(4.0f);
    wrapped_label(*settings.last_save_dir, kFolderSize, theme.text_muted);
}

}  // namespace kalvo::ui
