// The ad export's format picker and validation panel.
#include "ui/main_view/ad_export_panel.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include <imgui.h>

#include "core/combinator/engine.hpp"
#include "core/export/ad_groups.hpp"
#include "core/text_template.hpp"
#include "platform/utf8_path.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/chips.hpp"
#include "ui/main_view/run_progress.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/text_field.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

using Stage = AdExportWindow::Stage;

// The leading ## keeps the name out of view while it still gives the popup its ID; OpenPopup and
// BeginPopup must both be given this same string.
constexpr const char* kFormatMenuId = "##export_format_menu";
// With ### ImGui hashes just this part of a window title, so OpenPopup can name the panel by this
// constant alone while the shown title changes with the platform.
constexpr const char* kPanelId = "###ad_export_panel";
const ImVec2 kPanelSize{760.0f, 640.0f};
constexpr float kLabelSize = 12.0f;
constexpr float kNoteSize = 11.0f;
// Texts holding the user's words (keywords, rule counts, paths) are drawn
// at the body size, where the font bakes the characters of user text.
constexpr float kUserSize = kBodyFontSize;
constexpr float kFieldLabelWidth = 120.0f;
// The largest size_t, used as "no column picked". It can't be a real index, so the bounds check in
// column_choice rejects it without a separate test.
constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// Draws a row's label and leaves the cursor on the same line, 120 points right of where the label
// began, so the controls of successive rows line up whatever the label widths.
void field_label(std::string_view text, const ThemePalette& theme) {
    // Holds a horizontal position despite its name: the x at which the label starts, which
    // SameLine needs as its base.
    const float top = ImGui::GetCursorPosX();
    label(text, kLabelSize, theme.text_secondary);
    ImGui::SameLine(top + kFieldLabelWidth);
}

// The widget's ID is built from the visible name, so two number fields in one ID scope need
// different names. Returns true in a frame where typing changed the value.
bool number_field(std::string_view name, std::uint32_t& value, const ThemePalette& theme) {
    field_label(name, theme);
    ImGui::SetNextItemWidth(120.0f);
    // InputScalar writes through an untyped pointer, so the type tag must match the variable's
    // width. That is why the 32-bit and 64-bit fields have separate overloads.
    const bool changed = ImGui::InputScalar(("##" + std::string(name)).c_str(), ImGuiDataType_U32, &value);
    log_last_item(name);
    return changed;
}

bool number_field(std::string_view name, std::uint64_t& value, const ThemePalette& theme) {
    field_label(name, theme);
    ImGui::SetNextItemWidth(120.0f);
    const bool changed = ImGui::InputScalar(("##" + std::string(name)).c_str(), ImGuiDataType_U64, &value);
    log_last_item(name);
    return changed;
}

// Chips for one choice among `labels`; true when it changed.
template <typename Enum, std::size_t N>
bool chip_choice(const char* id, const std::array<std::string_view, N>& labels, Enum& value, const ThemePalette& theme) {
    // The chip's index is cast straight to Enum, so the labels must stand in the order of the
    // enum's values, counted from 0: a click on the third of three labels stores the value 2.
    bool changed = false;
    // The scope keeps equal labels in different rows apart. The match types row and the negative
    // match row both use kMatchTypeLabels and would otherwise share button IDs.
    ImGui::PushID(id);
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) ImGui::SameLine();
        // The chip call has to come first in the condition because it also draws the chip. With
        // the comparison first, the selected chip would vanish. A click on the selected chip
        // counts as no change, so it doesn't make the check stale.
        if (choice_chip(labels[i], static_cast<std::size_t>(value) == i, theme) && static_cast<std::size_t>(value) != i) {
            value = static_cast<Enum>(i);
            changed = true;
        }
    }
    ImGui::PopID();
    return changed;
}

// Chooses how keywords are put into ad groups, with one more control for the modes that need it: a
// group picker for GroupKeyword, a name field for Single.
bool ad_group_choice(CombinatorApp& app, ExportProfile& p, const ThemePalette& theme) {
    bool changed = false;
    field_label(text::kAdGroupsHeading, theme);
    // Results are gathered with |= throughout these functions because it evaluates its right side
    // even when changed is already true. A short-circuiting || would skip drawing the remaining
    // widgets in the frame of a change.
    changed |= chip_choice("ad_groups", std::array{text::kAdGroupByPattern, text::kAdGroupByKeyword, text::kAdGroupSingle},
                           p.ad_group_mode, theme);
    // The mode is read after the chips have run, so the matching extra control appears in the same
    // frame as the click.
    if (p.ad_group_mode == AdGroupMode::GroupKeyword) {
        ImGui::SameLine();
        // An empty list to refer to while there are no results. It must outlive the reference
        // taken below, so it is a named variable and not a temporary.
        const std::vector<GroupData> no_groups;
        const auto& groups = app.results_workspace ? app.results_workspace->groups : no_groups;
        ImGui::SetNextItemWidth(160.0f);
        if (ImGui::BeginCombo("##ad_group_group", shown_group_name(groups, p.ad_group_group).c_str())) {
            // Only the names in view are made: a workspace may hold a million groups.
            ImGuiListClipper clipper;
            // The clipper counts in int, so a larger group count is capped at INT_MAX instead of
            // wrapping to a negative number.
            clipper.Begin(static_cast<int>(std::min<std::size_t>(groups.size(), INT_MAX)));
            while (clipper.Step())
                for (auto g = static_cast<std::size_t>(clipper.DisplayStart);
                     g < static_cast<std::size_t>(clipper.DisplayEnd); ++g)
                    if (ImGui::Selectable(shown_group_name(groups, g).c_str(), g == p.ad_group_group)) {
                        changed |= g != p.ad_group_group;
                        p.ad_group_group = g;
                    }
            // EndCombo belongs inside the branch: ImGui requires it exactly when BeginCombo
            // returned true.
            ImGui::EndCombo();
        }
    } else if (p.ad_group_mode == AdGroupMode::Single) {
        ImGui::SameLine();
        changed |= input_text("##single_ad_group", p.single_ad_group, theme, nullptr, 200.0f);
    }
    return changed;
}

// Each chip flips its own flag in p.match_types, so the types combine freely; this is not a choice
// of one as in chip_choice.
bool match_type_choice(ExportProfile& p, const ThemePalette& theme) {
    bool changed = false;
    field_label(text::kMatchTypesHeading, theme);
    ImGui::PushID("match");
    for (std::size_t i = 0; i < kMatchTypeCount; ++i) {
        if (i > 0) ImGui::SameLine();
        if (toggle_chip(text::kMatchTypeLabels[i], p.match_types[i], theme)) {
            p.match_types[i] = !p.match_types[i];
            changed = true;
        }
    }
    ImGui::PopID();
    return changed;
}

// Edits the negative keywords, then how they match and whether they sit at the ad group or the
// campaign. The text box takes the full width, so its heading goes above it and not beside it.
bool negatives_choice(ExportProfile& p, const ThemePalette& theme) {
    bool changed = false;
    label(text::kNegativesHeading, kLabelSize, theme.text_secondary);
    changed |= input_text_multiline("##negatives", p.negatives, theme, ImVec2(-1.0f, 54.0f));
    field_label(text::kNegativeMatch, theme);
    changed |= chip_choice("negative_match", text::kMatchTypeLabels, p.negative_match, theme);
    ImGui::SameLine(0.0f, 16.0f);
    changed |= chip_choice("negative_level", std::array{text::kNegativeAtAdGroup, text::kNegativeAtCampaign},
                           p.negative_level, theme);
    return changed;
}

// The columns a template offers, for one of its pickers.
bool column_choice(const char* id, std::string_view name, const CsvTemplate& t, std::size_t& column, bool optional,
                   const ThemePalette& theme) {
    // An index past the end shows as unused, just like kNoColumn: with 3 columns, 0 to 2 show a
    // header and 3 or more shows kTemplateUnused. A stored index that doesn't fit the template is
    // thus displayed without being read out of range.
    bool changed = false;
    field_label(name, theme);
    const std::string shown = column < t.columns.size() ? t.columns[column] : std::string(text::kTemplateUnused);
    ImGui::SetNextItemWidth(200.0f);
    if (ImGui::BeginCombo(id, shown.c_str())) {
        // A required column gets no "unused" entry. It may still show as unused until a column is
        // picked, but can't be set back to that.
        if (optional && ImGui::Selectable(std::string(text::kTemplateUnused).c_str(), column == kNoColumn)) {
            changed |= column != kNoColumn;
            column = kNoColumn;
        }
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            // Headers come from the template and may repeat, so the column number is made part of
            // the ID to keep equal names apart.
            ImGui::PushID(static_cast<int>(c));
            if (ImGui::Selectable(t.columns[c].c_str(), c == column)) {
                changed |= c != column;
                column = c;
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    return changed;
}

// Lets column_choice work on a plain index by turning an empty optional into kNoColumn and back.
// The caller's optional is written just when the pick changed.
bool optional_column_choice(const char* id, std::string_view name, const CsvTemplate& t,
                            std::optional<std::size_t>& column, const ThemePalette& theme) {
    std::size_t value = column.value_or(kNoColumn);
    if (!column_choice(id, name, t, value, true, theme)) return false;
    column = value == kNoColumn ? std::nullopt : std::optional<std::size_t>(value);
    return true;
}

bool layout_choice(CombinatorApp& app, ExportProfile& p, const ThemePalette& theme) {
    bool changed = false;
    field_label(text::kLayoutHeading, theme);
    changed |= chip_choice("layout", std::array{text::kLayoutColumn, text::kLayoutFiles, text::kLayoutTemplate},
                           p.list_layout, theme);
    if (p.list_layout != ListLayout::Template) return changed;
    AdExportWindow& ad = app.ad_export;
    // The profile stores the template's path, while its parsed columns live in the window state. A
    // path without a preview is read here; once there is a preview, later frames use it without
    // touching the file again.
    if (!ad.template_preview && !p.template_choice.path.empty()) {
        std::string ignored;
        ad.template_preview = read_csv_template(path_from_utf8(p.template_choice.path), ignored);
    }
    if (secondary_button(text::kTemplateOpen, theme)) {
        app.action_requests.push_back(ActionId::OpenAdTemplate);
        // The file dialog runs later, through the request queue, so its outcome isn't known here.
        // Pressing the button already counts as a change and makes the check stale.
        changed = true;
    }
    ImGui::SameLine();
    label(p.template_choice.path.empty() ? text::kTemplateNone : std::string_view(p.template_choice.path), kUserSize,
          theme.text_muted);
    // Without parsed columns there is nothing to pick from, so the column pickers below wait for
    // the preview.
    if (!ad.template_preview) return changed;
    const CsvTemplate& t = *ad.template_preview;
    changed |= column_choice("##template_keyword", text::kTemplateKeyword, t, p.template_choice.keyword_column, false,
                             theme);
    changed |= optional_column_choice("##template_ad_group", text::kTemplateAdGroup, t,
                                      p.template_choice.ad_group_column, theme);
    changed |= optional_column_choice("##template_bid", text::kTemplateBid, t, p.template_choice.bid_column, theme);
    return changed;
}

bool limits_choice(ExportProfile& p, const ThemePalette& theme) {
    bool changed = false;
    label(text::kLimitsHeading, kLabelSize, theme.text_secondary);
    changed |= number_field(text::kMaxChars, p.max_chars, theme);
    // The word limit applies to Google Ads, the row and byte limits per file to Kakao. Other
    // platforms don't show these fields, and their stored values are left alone.
    if (p.platform == AdPlatform::GoogleAds) changed |= number_field(text::kMaxWords, p.max_words, theme);
    changed |= number_field(text::kPerAdGroup, p.keywords_per_ad_group, theme);
    if (p.platform == AdPlatform::Kakao) {
        changed |= number_field(text::kRowsPerFile, p.rows_per_file, theme);
        changed |= number_field(text::kBytesPerFile, p.bytes_per_file, theme);
    }
    return changed;
}

// The profile's choices; true when any changed (the check is then stale).
bool draw_profile(CombinatorApp& app, ExportProfile& p, const ThemePalette& theme) {
    // The platform's match_types rule splits the form in two: with match types it shows campaign,
    // match types and negatives; without them it shows the list layout instead.
    const AdPlatformRules& rules = rules_of(p.platform);
    bool changed = false;
    if (rules.match_types) {
        field_label(text::kAdCampaign, theme);
        changed |= input_text("##campaign", p.campaign, theme, nullptr, 300.0f);
    }
    changed |= ad_group_choice(app, p, theme);
    if (rules.match_types) changed |= match_type_choice(p, theme);
    if (!rules.match_types) changed |= layout_choice(app, p, theme);
    field_label(text::kBid, theme);
    changed |= input_text("##bid", p.bid, theme, nullptr, 120.0f);
    if (p.platform == AdPlatform::GoogleAds) {
        ImGui::SameLine(0.0f, 16.0f);
        label(text::kFinalUrl, kLabelSize, theme.text_secondary);
        ImGui::SameLine();
        changed |= input_text("##final_url", p.final_url, theme, nullptr, 300.0f);
    }
    if (rules.match_types) changed |= negatives_choice(p, theme);
    changed |= limits_choice(p, theme);
    return changed;
}

// Shows one state at a time, in this order: progress while a job runs, then a failure, then the
// finished plan. A failure therefore hides a plan that is still held.
void draw_report(CombinatorApp& app, ExportProfile& p, const ThemePalette& theme) {
    AdExportWindow& ad = app.ad_export;
    section_heading(text::kValidationHeading, theme.text_primary);
    if (ad.stage == Stage::Checking || ad.stage == Stage::Writing) {
        // The stage can say busy while no job object exists; the progress line is then left out.
        if (app.export_job)
            label(export_progress_text(app.export_task, app.export_job->progress()), kUserSize, theme.text_secondary);
        return;
    }
    if (!ad.failure.empty()) {
        label(ad.failure, kUserSize, theme.danger);
        return;
    }
    if (!ad.plan) return;
    const ValidationReport& r = ad.plan->report;
    label(fill_template(text::kValidationSummary, {format_with_commas(r.checked), format_with_commas(r.rejected)}),
          kUserSize, theme.text_primary);
    bool any = false;
    for (std::size_t i = 0; i < kAdRuleCount; ++i) {
        const RuleTally& tally = r.rules[i];
        // Rules that nothing broke are skipped, and any stays false if that holds for all of them.
        if (tally.count == 0) continue;
        any = true;
        const AdRule rule = static_cast<AdRule>(i);
        // The summary uses the profile stored with the plan, not p. After an edit p may hold a new
        // limit, while these counts were made under the old one.
        label(rule_summary(rule, ad.plan->profile, tally.count), kUserSize,
              rule_rejects(rule) ? theme.danger : theme.text_secondary);
        std::string examples;
        // The separator goes before every example but the first, so "a" and "b" become "a, b".
        for (const auto& e : tally.examples) examples += (examples.empty() ? "" : ", ") + e;
        ImGui::Indent(12.0f);
        label(fill_template(text::kValidationExamples, {examples}), kUserSize, theme.text_muted);
        ImGui::Unindent(12.0f);
    }
    // This depends on the rule counts, not on r.rejected. A rule that doesn't reject may have a
    // count of 5 with 0 rejected: the line is then absent, and so is the drop or keep choice
    // below.
    if (!any) label(text::kValidationClean, kLabelSize, theme.success);
    if (r.rejected > 0) {
        // Copied first so that both chips are drawn from the same state in the frame of a click.
        // The choice goes into p without setting ad.stale, so saving needs no new check after it.
        bool keep = p.keep_invalid;
        ImGui::PushID("keep_invalid");
        if (choice_chip(text::kDropInvalid, !keep, theme)) p.keep_invalid = false;
        ImGui::SameLine();
        if (choice_chip(text::kKeepInvalid, keep, theme)) p.keep_invalid = true;
        ImGui::PopID();
    }
}

// The disabled scope encloses the four pushed colours, and both have to be undone on every call.
// The final test on enabled keeps a disabled button from ever reporting a click.
bool accent_button(std::string_view text, bool enabled, const ThemePalette& theme) {
    if (!enabled) ImGui::BeginDisabled();
    ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.accent, 230));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.accent, 200));
    ImGui::PushStyleColor(ImGuiCol_Text, colour(kWhite));
    const bool clicked = ImGui::Button(display_label(text).c_str(), ImVec2(120.0f, 30.0f));
    ImGui::PopStyleColor(4);
    log_last_item(text);
    if (!enabled) ImGui::EndDisabled();
    return clicked && enabled;
}

std::string plain_list_as(std::string_view file_type) {
    return fill_template(text::kPlainListAs, {rules_of(AdPlatform::Plain).label, file_type});
}

// The chooser's entries: the plain list as TXT, CSV or XLSX, then each
// platform's layout.
std::vector<ExportChoice> export_choices() {
    std::vector<ExportChoice> choices = {
        {AdPlatform::Plain, ExportFileType::Text, ExportFormat::TXT},
        {AdPlatform::Plain, ExportFileType::Text, ExportFormat::CSV},
        {AdPlatform::Plain, ExportFileType::Xlsx, std::nullopt},
    };
    // Plain is passed over because its three entries are already in the list.
    for (const AdPlatformRules& rules : ad_platform_rules())
        if (rules.platform != AdPlatform::Plain) choices.push_back({rules.platform, std::nullopt, std::nullopt});
    return choices;
}

// choice.platform must be set, since an empty optional also compares unequal to Plain and would
// then be dereferenced. A plain choice other than XLSX needs text_format as well.
std::string choice_label(const ExportChoice& choice) {
    if (choice.platform != AdPlatform::Plain) return std::string(rules_of(*choice.platform).label);
    // Tested before text_format is read, because the XLSX entry carries none.
    if (choice.plain_file_type == ExportFileType::Xlsx) return plain_list_as(text::kXlsxFormat);
    return plain_list_as(text::kExportFormats[static_cast<std::size_t>(*choice.text_format)]);
}

// The current choice is spread over two places: platform and file type come from the profiles, TXT
// or CSV from the settings. With XLSX selected and CSV as the default text format, just the XLSX
// entry is marked, because the text format is then ignored.
bool is_current(const ExportChoice& choice, const ExportProfiles& profiles, ExportFormat text_format) {
    if (choice.platform != profiles.selected) return false;
    if (profiles.selected != AdPlatform::Plain) return true;
    if (choice.plain_file_type != profiles.plain().file_type) return false;
    return profiles.plain().file_type == ExportFileType::Xlsx || choice.text_format == text_format;
}

}  // namespace

std::string export_choice_label(const ExportProfiles& profiles, ExportFormat text_format) {
    if (profiles.selected != AdPlatform::Plain) return std::string(rules_of(profiles.selected).label);
    return choice_label({AdPlatform::Plain, profiles.plain().file_type, text_format});
}

void draw_export_format_picker(CombinatorApp& app, const ThemePalette& theme) {
    const ExportProfiles& profiles = app.export_profiles;
    const ExportFormat text_format = app.settings.default_export_format;
    const std::string shown = fill_template(text::kExportFormatButton, {export_choice_label(profiles, text_format)});
    if (secondary_button(shown, theme)) ImGui::OpenPopup(kFormatMenuId);
    if (!ImGui::BeginPopup(kFormatMenuId)) return;
    label(text::kExportFormatMenuHeading, kNoteSize, theme.text_muted);
    for (const ExportChoice& choice : export_choices()) {
        const std::string item = choice_label(choice);
        const bool chosen = is_current(choice, profiles, text_format);
        // Picking the entry already in use makes no request. A new pick is merely recorded, so the
        // profiles read by this loop stay the same until the menu is drawn.
        if (ImGui::Selectable(item.c_str(), chosen) && !chosen) app.export_choice_request = choice;
        log_last_item(item);
    }
    ImGui::EndPopup();
}

void draw_ad_export_panel(CombinatorApp& app, const ThemePalette& theme) {
    AdExportWindow& ad = app.ad_export;
    // A one-time signal: it is cleared at once so the popup is opened a single time. Opening it
    // here puts OpenPopup and BeginPopupModal in the same ID scope, without which ImGui wouldn't
    // match them.
    if (ad.open_panel) {
        ImGui::OpenPopup(kPanelId);
        ad.open_panel = false;
    }
    ExportProfile& p = app.export_profiles.current();
    const std::string title = fill_template(text::kAdPanelTitle, {rules_of(p.platform).label}) + kPanelId;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Leaves 20 points free on a small display: at 600 by 500 the panel becomes 580 by 480. It
    // applies when the panel appears, so a later resize by the user is kept.
    ImGui::SetNextWindowSize(ImVec2(std::min(kPanelSize.x, display.x - 20.0f), std::min(kPanelSize.y, display.y - 20.0f)),
                             ImGuiCond_Appearing);
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, colour(theme.card));
    const bool open = ImGui::BeginPopupModal(title.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings);
    // The background is drawn by the Begin call, so the colour is dropped right after it. That
    // keeps it off the combo popups inside the panel and balances the stack before the early
    // return.
    ImGui::PopStyleColor();
    if (!open) return;
    // The stage is the authority on whether the panel is open. ImGui can close a popup just from
    // inside it, so a closed stage is noticed here, after Begin, and still needs EndPopup.
    if (ad.stage == Stage::Closed) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const bool busy = ad.stage == Stage::Checking || ad.stage == Stage::Writing;
    const float buttons_height = 44.0f;
    // A negative height means "up to this far from the bottom", so the body scrolls while the
    // button row stays in view.
    ImGui::BeginChild("##ad_export_body", ImVec2(0.0f, -buttons_height));
    if (busy) ImGui::BeginDisabled();
    // Edits raise the flag and nothing in this function lowers it, so changing a value back leaves
    // the check stale until it is run again.
    if (draw_profile(app, p, theme)) ad.stale = true;
    if (busy) ImGui::EndDisabled();
    separator_line();
    draw_report(app, p, theme);
    ImGui::EndChild();

    // Buttons: the shell carries them out after the views (a dialog blocks the frame).
    bool recheck = false, save = false, cancel = false;
    if (ad.stale) {
        label(text::kStaleNote, kNoteSize, theme.danger);
        ImGui::SameLine();
        if (busy) ImGui::BeginDisabled();
        recheck = secondary_button(text::kRecheck, theme);
        if (busy) ImGui::EndDisabled();
        ImGui::SameLine();
    }
    // Saving needs a finished check of the choices as they stand. An edit made above in this same
    // frame already disables the button, since ad.stale was set before this line.
    save = accent_button(text::kAdSave, ad.stage == Stage::Review && ad.plan && !ad.stale, theme);
    ImGui::SameLine();
    if (busy) ImGui::BeginDisabled();
    cancel = secondary_button(text::kAdCancel, theme);
    if (busy) ImGui::EndDisabled();
    ImGui::EndPopup();

    if (recheck) app.action_requests.push_back(ActionId::CheckAds);
    if (save) app.action_requests.push_back(ActionId::WriteAdFiles);
    if (cancel && !busy) app.action_requests.push_back(ActionId::CloseAdExport);
}

}  // namespace kalvo::ui
