// The program's one table of user actions. The shortcut step, the buttons
// that trigger the same operations and the settings page's shortcut list all
// read it, so a shortcut, its button and its listed description can never
// drift apart.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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
    Redo            // the last undone change carried in again
};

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
