// How result files are written, as the "내보내기 형식" chooser or the settings
// page's format buttons ask for it: the platform, and for the plain list
// TXT, CSV (settings.json's export format, which keeps its two values) or
// an XLSX workbook (export_profiles.json). Views put a choice in the app's
// state; the shell stores it after the frame has been drawn.
#pragma once

#include <optional>

#include "app/persistence/settings.hpp"
#include "core/export/export_profile.hpp"

namespace kalvo {

struct ExportChoice {
    std::optional<AdPlatform> platform;              // none: stays as it is
    std::optional<ExportFileType> plain_file_type;   // none: stays as it is
    std::optional<ExportFormat> text_format;         // none: stays as it is
};

}  // namespace kalvo
