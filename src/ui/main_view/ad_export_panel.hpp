// "내보내기 형식" in the results action row and the validation panel of the
// ad-platform export: the profile's choices, the counts per rule with
// examples, drop or keep, and the save button that writes the files.
#pragma once

#include "app/combinator_app.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo::ui {

// The picker button and its menu: the plain list as TXT, CSV or XLSX, or a
// platform's layout. A choice goes into app.export_choice_request.
void draw_export_format_picker(CombinatorApp& app, const ThemePalette& theme);

// What the results are written as now: "일반 목록 · CSV", "Google Ads Editor".
std::string export_choice_label(const ExportProfiles& profiles, ExportFormat text_format);

// The panel, while the export is past its first check; a modal window.
void draw_ad_export_panel(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
