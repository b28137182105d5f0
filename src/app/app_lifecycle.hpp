// Creation of CombinatorApp (settings, palette, fonts, style, workspace) and
// the exit hook that writes the session and the settings.
#pragma once

#include <imgui.h>

#include "app/combinator_app.hpp"
#include "ui/fonts.hpp"

namespace kalvo {

// The workspace a new start begins with: "그룹 1".."그룹 n" with empty text,
// one pattern of every group, the default separator and the automatic
// duplicate-removal and sorting choices of `settings`.
void build_default_workspace(CombinatorApp& app);

// Everything the first frame needs, in order: settings, palette, the
// style, the default workspace, the stored session when the settings ask
// for it, then the fonts into io.Fonts with every character of that
// workspace baked.
void create_app(CombinatorApp& app, ui::FontLibrary& fonts, ImGuiIO& io, ImGuiStyle& style);

// Called once when the window closes; needs no window. Failures are dropped.
void run_exit_hook(const CombinatorApp& app);

}  // namespace kalvo
