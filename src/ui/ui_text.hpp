// Every text the window shows, written once. Templates use "{}" placeholders
// filled in order (fill_template). The font loader bakes the characters of
// kAllUiTexts up front, so every label here renders from the first frame:
// a label drawn from anywhere else would be missing its glyphs.
#pragma once

#include <array>
#include <string_view>

#include "app/version.hpp"

namespace kalvo::ui::text {

// Window and top bar
inline constexpr std::string_view kWindowTitle = "Kalvo 키워드 조합기";
inline constexpr std::string_view kLogoMark = "◆";
inline constexpr std::string_view kVersion = kVersionLabel;
inline constexpr std::string_view kSettingsButton = "설정";
inline constexpr std::string_view kSettingsTooltip = "설정 (Ctrl+,)";

// Group card
inline constexpr std::string_view kGroupsHeading = "키워드 입력";
inline constexpr std::string_view kGroupsSummary = "{}개 그룹 · 총 {}개 키워드";
inline constexpr std::string_view kAddGroup = "+ 그룹 추가";
inline constexpr std::string_view kGroupName = "그룹 {}";
inline constexpr std::string_view kGroupCount = "({})";
inline constexpr std::string_view kRemoveGroup = "×";
inline constexpr std::string_view kKeywordHint = "키워드를\n줄바꿈으로\n입력";

// Pattern card
inline constexpr std::string_view kPatternsHeading = "조합 패턴";
inline constexpr std::string_view kPatternsSubtitle = "여러 패턴의 결과가 합산됩니다";
inline constexpr std::string_view kAddPattern = "+ 패턴 추가";
inline constexpr std::string_view kPatternLabel = "P{}";
inline constexpr std::string_view kSelector = "{}  ▾";
inline constexpr std::string_view kUnknownGroup = "?";
inline constexpr std::string_view kSlotJoin = "+";
inline constexpr std::string_view kRemoveSlot = "x";
inline constexpr std::string_view kAddSlot = "+그룹";
inline constexpr std::string_view kDeletePattern = "삭제";
inline constexpr std::string_view kPatternCount = "→ {}개";
inline constexpr std::string_view kPatternsSummary = "{}개 패턴  ·  예상 결과: {}개 (중복 제거 전)";

// Options card
inline constexpr std::string_view kOptionsHeading = "조합 옵션";
inline constexpr std::string_view kSeparatorRow = "구분자";
inline constexpr std::string_view kPrefixRow = "접두어";
inline constexpr std::string_view kOptionsRow = "옵션";
inline constexpr std::string_view kSepSpace = "공백";
inline constexpr std::string_view kSepNone = "없음";
inline constexpr std::string_view kSepComma = "쉼표";
inline constexpr std::string_view kSepDash = "-";
inline constexpr std::string_view kSepUnderscore = "_";
inline constexpr std::string_view kSepCustom = "직접입력";
inline constexpr std::string_view kSepCustomHint = "입력";
inline constexpr std::string_view kPrefixHint = "모든 결과 앞에 추가";
inline constexpr std::string_view kSuffixLabel = "접미어";
inline constexpr std::string_view kSuffixHint = "모든 결과 뒤에 추가";
inline constexpr std::string_view kDedupChip = "중복제거";
inline constexpr std::string_view kSortChip = "정렬";
inline constexpr std::string_view kLengthLabel = "글자수";
inline constexpr std::string_view kMinPrefix = "최소 ";
inline constexpr std::string_view kLengthTilde = "~";
inline constexpr std::string_view kMaxPrefix = "최대 ";

// Run row
inline constexpr std::string_view kRunButton = "▶  조합 실행";
inline constexpr std::string_view kRunHint = "Ctrl+Enter 또는 F5";
inline constexpr std::string_view kResetButton = "↺ 초기화";

// Results card
inline constexpr std::string_view kResultsHeading = "결과 ({}개)";
// Duration of the last run: one decimal, no space, e.g. "12.5ms".
inline constexpr std::string_view kElapsed = "{}ms";
inline constexpr std::string_view kFilterLabel = "필터";
inline constexpr std::string_view kIncludeHint = "포함 키워드";
inline constexpr std::string_view kExcludeLabel = "제외";
inline constexpr std::string_view kExcludeHint = "제외 키워드";
inline constexpr std::string_view kResultsPlaceholder = "키워드를 입력하고 조합 실행을 클릭하세요";
inline constexpr std::string_view kResultsPlaceholderHint = "Ctrl+Enter 로 빠르게 실행할 수 있습니다";
inline constexpr std::string_view kCopyButton = "📋 클립보드 복사";
inline constexpr std::string_view kSaveButton = "💾 파일 저장";
inline constexpr std::string_view kSaveWorkspaceButton = "📂 작업 저장";
inline constexpr std::string_view kLoadWorkspaceButton = "📂 작업 불러오기";

// Status toasts
inline constexpr std::string_view kCopied = "클립보드에 복사되었습니다!";
inline constexpr std::string_view kCopyFailed = "클립보드 복사 실패: {}";
inline constexpr std::string_view kSaved = "파일이 저장되었습니다!";
inline constexpr std::string_view kSaveFailed = "파일 저장 실패: {}";
// Filled into kCopyFailed when the selection cannot be joined in memory.
inline constexpr std::string_view kOutOfMemory = "메모리가 부족합니다";
inline constexpr std::string_view kWorkspaceLoaded = "작업 세트를 불러왔습니다!";
inline constexpr std::string_view kWorkspaceLoadFailed = "작업 세트 불러오기 실패: {}";
// Filled into kWorkspaceLoadFailed when the file is readable but no workspace.
inline constexpr std::string_view kNotWorkspaceFile = "작업 세트 파일이 아닙니다";
// No file dialog exists on this desktop; {} names the program to install.
// Short: the toast has about 290 points for its text.
inline constexpr std::string_view kDialogMissing = "파일 선택 창을 열 수 없습니다 ({} 필요)";
// Filled into kCopyFailed: the text is too large for the fallback
// clipboard; {} names the clipboard program to install.
inline constexpr std::string_view kClipboardTooLarge = "큰 텍스트는 {} 필요";
inline constexpr std::string_view kNoClipboard = "클립보드를 사용할 수 없습니다";
// A dropped file that is neither a workspace nor a text file for a group; {} is its name.
inline constexpr std::string_view kDropUnsupported = "열 수 없는 파일입니다: {}";

// File dialogs: titles, filters and proposed names.
inline constexpr std::string_view kResultsDialogTitle = "키워드 결과 저장";
inline constexpr std::string_view kResultsProposedName = "keywords.{}";
inline constexpr std::string_view kWorkspaceSaveTitle = "작업 세트 저장";
inline constexpr std::string_view kWorkspaceLoadTitle = "작업 세트 불러오기";
inline constexpr std::string_view kWorkspaceFilter = "JSON";
inline constexpr std::string_view kWorkspaceProposedName = "keywords_workspace.json";
// A run refused before generating because its results cannot fit in memory.
inline constexpr std::string_view kRunTooLarge =
    "결과 {}개는 메모리에 담을 수 없습니다. 패턴이나 키워드를 줄여 주세요.";

// Settings page tabs
inline constexpr std::array<std::string_view, 7> kSettingsTabs = {
    "테마", "일반", "결과", "내보내기", "단축키", "사용법", "정보"};
inline constexpr std::string_view kSettingsClose = "닫기";

inline constexpr std::array kAllUiTexts = {
    kWindowTitle, kLogoMark, kVersion, kSettingsButton, kSettingsTooltip,
    kGroupsHeading, kGroupsSummary, kAddGroup, kGroupName, kGroupCount, kRemoveGroup, kKeywordHint,
    kPatternsHeading, kPatternsSubtitle, kAddPattern, kPatternLabel, kSelector, kUnknownGroup, kSlotJoin,
    kRemoveSlot, kAddSlot, kDeletePattern, kPatternCount, kPatternsSummary,
    kOptionsHeading, kSeparatorRow, kPrefixRow, kOptionsRow, kSepSpace, kSepNone, kSepComma, kSepDash,
    kSepUnderscore, kSepCustom, kSepCustomHint, kPrefixHint, kSuffixLabel, kSuffixHint, kDedupChip,
    kSortChip, kLengthLabel, kMinPrefix, kLengthTilde, kMaxPrefix,
    kRunButton, kRunHint, kResetButton,
    kResultsHeading, kFilterLabel, kIncludeHint, kExcludeLabel, kExcludeHint, kResultsPlaceholder,
    kResultsPlaceholderHint, kCopyButton, kSaveButton, kSaveWorkspaceButton, kLoadWorkspaceButton,
    kElapsed, kOutOfMemory, kCopied, kCopyFailed, kSaved, kSaveFailed, kWorkspaceLoaded, kRunTooLarge,
    kWorkspaceLoadFailed, kNotWorkspaceFile, kDialogMissing, kClipboardTooLarge, kNoClipboard, kDropUnsupported,
    kResultsDialogTitle, kResultsProposedName, kWorkspaceSaveTitle, kWorkspaceLoadTitle, kWorkspaceFilter,
    kWorkspaceProposedName,
    kSettingsTabs[0], kSettingsTabs[1], kSettingsTabs[2], kSettingsTabs[3], kSettingsTabs[4],
    kSettingsTabs[5], kSettingsTabs[6], kSettingsClose,
};

}  // namespace kalvo::ui::text
