// Every text the window shows, written once. Templates use "{}" placeholders
// filled in order (fill_template). The font loader bakes the characters of
// kAllUiTexts up front, so every label here renders from the first frame:
// a label drawn from anywhere else would be missing its glyphs.
#pragma once

#include <array>
#include <string_view>

namespace kalvo::ui::text {

// Window and top bar
inline constexpr std::string_view kWindowTitle = "Kalvo 키워드 조합기";
inline constexpr std::string_view kLogoMark = "◆";
inline constexpr std::string_view kVersion = "v3.6";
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
// A run that takes longer than a frame: combinations made of the expected
// count, percent, seconds since the start.
inline constexpr std::string_view kRunProgress = "{} / {}개 생성 ({}%) · {}초";
inline constexpr std::string_view kRunCancel = "취소 (Esc)";
inline constexpr std::string_view kRunCancelled = "조합 실행을 취소했습니다";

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
    kRunButton, kRunHint, kResetButton, kRunProgress, kRunCancel, kRunCancelled,
    kResultsHeading, kFilterLabel, kIncludeHint, kExcludeLabel, kExcludeHint, kResultsPlaceholder,
    kResultsPlaceholderHint, kCopyButton, kSaveButton, kSaveWorkspaceButton, kLoadWorkspaceButton,
    kElapsed, kOutOfMemory, kCopied, kCopyFailed, kSaved, kSaveFailed, kWorkspaceLoaded, kRunTooLarge,
    kSettingsTabs[0], kSettingsTabs[1], kSettingsTabs[2], kSettingsTabs[3], kSettingsTabs[4],
    kSettingsTabs[5], kSettingsTabs[6], kSettingsClose,
};

}  // namespace kalvo::ui::text
