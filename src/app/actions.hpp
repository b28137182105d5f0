// The program's one table of user actions. The shortcut step, the buttons
// that trigger the same operations and the settings page's shortcut list all
// read it, so a shortcut, its button and its listed description can never
// drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kalvo {

enum class ActionId : std::uint8_t {
    Run,            // set run_requested (the run row starts it)
    SaveResults,    // save_results, only when results is not empty
    SaveWorkspace,  // save_workspace_file
    LoadWorkspace,  // load_workspace_file
    NewWork,        // reset_workspace with the settings' defaults
    ToggleDedup,    // flip dedup_enabled
    ToggleSettings, // flip show_settings
    FindInResults,  // open the find row above the results and give it the keyboard
    Undo,           // the last change of the workspace carried back out
    Redo,           // the last undone change carried in again
    // Buttons without a shortcut.
    CopyResults,        // copy_results
    SaveResultsSheets,  // save_results_as XLSX, continued on further sheets
    SaveResultsCsv,     // save_results_as CSV, whatever the settings say
    ImportTable,        // import_table: the open dialog for a spreadsheet
    SplitTableOffer,    // accept_table_offer: "나눠 넣기"
    PasteOfferPlainly,  // paste_offer_plainly: "그대로 붙여넣기"
    DismissTableOffer,  // dismiss_table_offer: "취소"
    CheckAds,           // start_ad_check: the ad export's check, again
    WriteAdFiles,       // write_ad_files: the checked plan's save dialog
    OpenAdTemplate,     // open_ad_template: a platform's CSV template
    CloseAdExport       // close_ad_export
};

// Requests that carry more than an action: entries [begin, end) of the
// results copied (a selection in the results box) ...
struct CopyResultLines {
    std::size_t begin = 0;
    std::size_t end = 0;
};
// ... another sheet of the offered workbook ...
struct ChooseOfferSheet {
    std::size_t sheet = 0;
};
// ... a paste into group `group`'s keyword area, which may be a table to
// split (`before` and `after`: the group's text around the paste).
struct PastedText {
    std::size_t group = 0;
    std::string pasted;
    std::string before;
    std::string after;
};

// What a view asks for while drawing; the shell carries the requests out
// after the views, in the order they were made (perform_action.hpp).
using ActionRequest = std::variant<ActionId, CopyResultLines, ChooseOfferSheet, PastedText>;

// One row of the shortcut list: the key chord as shown and what it does.
struct ActionShortcut {
    ActionId action;
    std::string_view key_label;    // "Ctrl + Enter"
    std::string_view description;  // "조합 실행"
};

// In the order the settings page lists them. Rows may share an action
// (Ctrl+Enter and F5 both run; Ctrl+Shift+Z and Ctrl+Y both redo).
inline constexpr ActionShortcut kActionShortcuts[] = {
    {ActionId::Run, "Ctrl + Enter", "조합 실행"},
    {ActionId::Run, "F5", "조합 실행"},
    {ActionId::SaveResults, "Ctrl + S", "결과 파일 저장"},
    {ActionId::SaveWorkspace, "Ctrl + Shift + S", "작업 세트 저장"},
    {ActionId::LoadWorkspace, "Ctrl + O", "작업 세트 불러오기"},
    {ActionId::NewWork, "Ctrl + N", "새 작업 (초기화)"},
    {ActionId::ToggleDedup, "Ctrl + D", "중복 제거 토글"},
    {ActionId::ToggleSettings, "Ctrl + ,", "설정 열기/닫기"},
    {ActionId::FindInResults, "Ctrl + F", "결과에서 찾기"},
    {ActionId::Undo, "Ctrl + Z", "되돌리기"},
    {ActionId::Redo, "Ctrl + Shift + Z", "다시 실행"},
    {ActionId::Redo, "Ctrl + Y", "다시 실행"},
};

inline constexpr std::span<const ActionShortcut> action_shortcuts() { return kActionShortcuts; }

}  // namespace kalvo
