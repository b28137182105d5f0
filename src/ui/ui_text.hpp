// Every text the window shows, written once. Templates use "{}" placeholders
// filled in order (fill_template). The font loader bakes the characters of
// kAllUiTexts up front, so every label here renders from the first frame:
// a label drawn from anywhere else would be missing its glyphs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <string_view>

#include "app/actions.hpp"
#include "app/version.hpp"
#include "ui/ad_export_text.hpp"
#include "ui/settings/maker_details.hpp"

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

// Tables from spreadsheets: the bar under the group card, the import button
// and dialog, and the import's messages.
inline constexpr std::string_view kImportButton = "📥 가져오기";
inline constexpr std::string_view kTableQuestion = "표 형식 ({}열 × {}행)을 그룹 {}에 나눠 넣을까요?";
inline constexpr std::string_view kTableFileQuestion = "{}: 표 형식 ({}열 × {}행)을 그룹 {}에 나눠 넣을까요?";
inline constexpr std::string_view kGroupRange = "{}–{}";
inline constexpr std::string_view kSplitButton = "나눠 넣기";
inline constexpr std::string_view kPastePlainButton = "그대로 붙여넣기";
inline constexpr std::string_view kImportCancel = "취소";
inline constexpr std::string_view kAppendChoice = "뒤에 추가";
inline constexpr std::string_view kReplaceChoice = "내용 바꾸기";
inline constexpr std::string_view kHeaderNamesCheck = "첫 행은 그룹 이름";
inline constexpr std::string_view kSheetLabel = "시트";
inline constexpr std::string_view kImporting = "표를 읽는 중: {}";
inline constexpr std::string_view kSplitDone = "그룹 {}에 나눠 넣었습니다";
inline constexpr std::string_view kSplitting = "그룹 {}에 나눠 넣는 중… {}";
inline constexpr std::string_view kImportDialogTitle = "표 가져오기";
inline constexpr std::string_view kImportFilter = "표 (CSV, TSV, XLSX)";
inline constexpr std::string_view kImportFailed = "가져오기 실패: {}";
inline constexpr std::string_view kImportFileTooLarge = "512 MB보다 큰 파일입니다";
inline constexpr std::string_view kImportTableTooLarge = "시트 한 장(1,048,576행 × 16,384열)보다 큰 표입니다";
inline constexpr std::string_view kImportZipBomb = "압축을 풀면 지나치게 커지는 파일이라 열지 않았습니다";
inline constexpr std::string_view kImportNotXlsx = "읽을 수 있는 XLSX 파일이 아닙니다";
inline constexpr std::string_view kImportNoSheet = "그런 시트가 없습니다";
inline constexpr std::string_view kImportEncoding = "문자 인코딩을 알 수 없습니다 (UTF-8, UTF-16, CP949를 읽습니다)";
inline constexpr std::string_view kImportType = "CSV, TSV, XLSX 파일만 가져올 수 있습니다";
inline constexpr std::string_view kImportNoXlsx = "이 빌드에서는 XLSX 파일을 읽을 수 없습니다";
inline constexpr std::string_view kImportEmpty = "표에 내용이 없습니다";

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
// In the placeholder's place after a run that gave nothing: why, and what to look at.
inline constexpr std::string_view kNoResultsFiltered = "조건에 맞는 결과가 없습니다";
inline constexpr std::string_view kNoResultsFilteredHint = "필터와 길이 제한을 확인하세요";
inline constexpr std::string_view kNoResultsGenerated = "조합할 키워드가 없습니다";
inline constexpr std::string_view kNoResultsGeneratedHint = "패턴의 그룹에 키워드를 입력하세요";
// The find row above the results box.
inline constexpr std::string_view kFindHint = "결과에서 찾기";
inline constexpr std::string_view kFindPosition = "{} / {}";   // current match, matches
inline constexpr std::string_view kFindNone = "결과 없음";
inline constexpr std::string_view kFindSearching = "찾는 중 ({}%)";
inline constexpr std::string_view kFindPrevious = "이전";
inline constexpr std::string_view kFindNext = "다음";
inline constexpr std::string_view kFindClose = "닫기";
inline constexpr std::string_view kCopyButton = "📋 클립보드 복사";
inline constexpr std::string_view kSaveButton = "💾 파일 저장";
inline constexpr std::string_view kSaveWorkspaceButton = "📂 작업 저장";
inline constexpr std::string_view kLoadWorkspaceButton = "📂 작업 불러오기";
// A copy or result file that takes longer than a frame: percent, seconds.
inline constexpr std::string_view kCopyProgress = "클립보드 복사 중 ({}%) · {}초";
inline constexpr std::string_view kSaveProgress = "파일 저장 중 ({}%) · {}초";

// Status toasts
inline constexpr std::string_view kCopied = "클립보드에 복사되었습니다!";
inline constexpr std::string_view kCopyFailed = "클립보드 복사 실패: {}";
inline constexpr std::string_view kSaved = "파일이 저장되었습니다!";
inline constexpr std::string_view kUndone = "되돌림: {}";
inline constexpr std::string_view kRedone = "다시 실행: {}";
inline constexpr std::string_view kNothingToUndo = "되돌릴 작업이 없습니다";
inline constexpr std::string_view kNothingToRedo = "다시 실행할 작업이 없습니다";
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
// A copy refused before it starts; {} is the text's size ("454 MB").
inline constexpr std::string_view kClipboardTooBig =
    "결과가 너무 커서 클립보드에 담을 수 없습니다 ({}). 파일로 저장하세요 (Ctrl+S)";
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
inline constexpr std::string_view kRestoreDefaults = "기본값 복원";
inline constexpr std::string_view kDefaultsRestored = "설정이 기본값으로 복원되었습니다";

// Settings page, Theme tab
inline constexpr std::string_view kThemeModeHeading = "테마 모드";
inline constexpr std::string_view kThemeModeCaption = "시스템 설정에 따라 자동 전환하거나 직접 선택";
// Indexed by ThemeMode.
inline constexpr std::array<std::string_view, 3> kThemeModes = {"시스템 (자동)", "다크", "라이트"};
inline constexpr std::string_view kAccentHeading = "강조 색상";
// Indexed by AccentColor.
inline constexpr std::array<std::string_view, 6> kAccentNames = {"블루", "그린", "퍼플", "오렌지", "레드", "틸"};

// Settings page, General tab
inline constexpr std::string_view kGroupCountHeading = "기본 그룹 수";
inline constexpr std::string_view kGroupCountCaption = "새 작업 시작 시 생성되는 그룹 수";
inline constexpr std::string_view kGroupCountSuffix = " 개";
inline constexpr std::string_view kDefaultSeparatorHeading = "기본 구분자";
inline constexpr std::string_view kDefaultSeparatorHint = "공백";
inline constexpr std::string_view kAutoSaveHeading = "자동 저장";
inline constexpr std::string_view kAutoSaveCheck = "종료 시 작업 상태 자동 저장";
inline constexpr std::string_view kRestoreOnStartCheck = "시작 시 이전 작업 자동 복원";

// Settings page, Results tab
inline constexpr std::string_view kDefaultOptionsHeading = "기본 옵션";
inline constexpr std::string_view kAutoDedupCheck = "항상 중복 제거 적용";
inline constexpr std::string_view kAutoSortCheck = "항상 자동 정렬 적용";
inline constexpr std::string_view kLineEndingHeading = "줄바꿈 형식";
inline constexpr std::string_view kLineEndingCaption = "복사/저장 시 사용되는 줄바꿈 문자";
// Indexed by LineEnding (LF, CRLF); the page lists CRLF first.
inline constexpr std::array<std::string_view, 2> kLineEndings = {"LF (Unix)", "CRLF (Windows)"};

// Settings page, Export tab
inline constexpr std::string_view kExportFormatHeading = "기본 파일 형식";
// Indexed by ExportFormat.
inline constexpr std::array<std::string_view, 2> kExportFormats = {"TXT", "CSV"};
inline constexpr std::string_view kXlsxFormat = "XLSX (엑셀)";
// Below the two format buttons: where the other ways of writing results are
// chosen, and which one is in force when it is not TXT or CSV.
inline constexpr std::string_view kExportChooserNote = "XLSX (엑셀)와 광고 플랫폼 형식은 결과 카드의 \"내보내기 형식\"에서 고릅니다";
inline constexpr std::string_view kExportChooserInForce = "지금은 \"내보내기 형식\"에서 고른 형식으로 저장합니다: {}";
inline constexpr std::string_view kXlsxFilter = "XLSX";
// Asked before an XLSX save of more results than one sheet holds.
inline constexpr std::string_view kXlsxOverflow = "결과 {}개는 시트 한 장({}행)에 다 들어가지 않습니다.";
inline constexpr std::string_view kXlsxSplitSheets = "여러 시트로 나눠 저장";
inline constexpr std::string_view kXlsxAsCsv = "CSV로 저장";
inline constexpr std::string_view kLastSaveDirHeading = "마지막 저장 위치";

// Usage guide
struct UsageSection {
    std::string_view number;
    std::string_view title;
    std::array<std::string_view, 5> lines;  // unused entries stay empty
};
inline constexpr std::array<UsageSection, 5> kUsageSections = {{
    {"1", "키워드 입력",
     {"각 그룹에 키워드를 줄바꿈으로 입력합니다.", "예: 그룹1에 서울/경기/부산, 그룹2에 인테리어/리모델링"}},
    {"2", "조합 패턴 설정",
     {"그룹들을 어떤 순서로 조합할지 패턴을 설정합니다.", "패턴1: 그룹1+그룹2+그룹3 → 서울 인테리어 업체",
      "패턴2: 그룹1+그룹2 → 서울 인테리어", "패턴3: 그룹3+그룹1 → 업체 서울", "여러 패턴의 결과가 합쳐져서 출력됩니다."}},
    {"3", "옵션 설정",
     {"구분자: 키워드 사이 문자 (공백, 쉼표 등)", "접두어/접미어: 결과 앞/뒤에 고정 텍스트", "중복제거, 정렬, 글자수 필터 지원"}},
    {"4", "조합 실행",
     {"조합 실행 버튼 또는 Ctrl+Enter로 실행", "결과를 클립보드 복사 또는 파일로 저장",
      "Ctrl+F: 결과에서 찾기 (Enter 다음, Shift+Enter 이전, Esc 닫기)"}},
    {"5", "작업 저장/불러오기",
     {"Ctrl+Shift+S: 현재 작업을 JSON 파일로 저장", "Ctrl+O: 저장된 작업 불러오기", "자동 저장 켜면 종료 시 자동 저장됩니다.",
      "Ctrl+Z: 마지막 변경 되돌리기 (Ctrl+Shift+Z 또는 Ctrl+Y: 다시 실행)"}},
}};
inline constexpr std::string_view kUsageNumberJoin = ". ";
inline constexpr std::string_view kTipsHeading = "활용 팁";
inline constexpr std::string_view kTipBullet = "• ";
inline constexpr std::array<std::string_view, 4> kTips = {
    "네이버 광고: 지역+서비스+수식어로 틈새 키워드 발굴", "SEO: 키워드 변형을 한번에 생성하여 최적화",
    "AI 프롬프트: 프롬프트 변형 대량 생성", "상품명: 브랜드+제품+속성 조합으로 키워드 생성"};

// About page. The maker's lines come from the build (maker_details.hpp).
inline constexpr std::string_view kTagline = "마케팅 키워드 조합 전문 도구";
inline constexpr std::string_view kDeveloperCaption = "개발자";
inline constexpr std::string_view kLinkFailed = "링크를 열 수 없습니다: {}";
inline constexpr std::string_view kNoBrowser = "기본 브라우저를 찾을 수 없습니다";
inline constexpr std::string_view kBrowserFailed = "브라우저를 실행하지 못했습니다";
inline constexpr std::string_view kAddressRefused = "지원하지 않는 주소입니다";

// The fixed texts above, in one list.
inline constexpr std::array kFixedUiTexts = {
    kWindowTitle, kLogoMark, kVersion, kSettingsButton, kSettingsTooltip,
    kGroupsHeading, kGroupsSummary, kAddGroup, kGroupName, kGroupCount, kRemoveGroup, kKeywordHint,
    kPatternsHeading, kPatternsSubtitle, kAddPattern, kPatternLabel, kSelector, kUnknownGroup, kSlotJoin,
    kRemoveSlot, kAddSlot, kDeletePattern, kPatternCount, kPatternsSummary,
    kOptionsHeading, kSeparatorRow, kPrefixRow, kOptionsRow, kSepSpace, kSepNone, kSepComma, kSepDash,
    kSepUnderscore, kSepCustom, kSepCustomHint, kPrefixHint, kSuffixLabel, kSuffixHint, kDedupChip,
    kSortChip, kLengthLabel, kMinPrefix, kLengthTilde, kMaxPrefix,
    kRunButton, kRunHint, kResetButton, kRunProgress, kRunCancel, kRunCancelled,
    kResultsHeading, kFilterLabel, kIncludeHint, kExcludeLabel, kExcludeHint, kResultsPlaceholder,
    kResultsPlaceholderHint, kNoResultsFiltered, kNoResultsFilteredHint, kNoResultsGenerated,
    kNoResultsGeneratedHint, kFindHint, kFindPosition, kFindNone, kFindSearching, kFindPrevious, kFindNext,
    kFindClose, kCopyButton, kSaveButton, kSaveWorkspaceButton, kLoadWorkspaceButton,
    kCopyProgress, kSaveProgress,
    kElapsed, kOutOfMemory, kCopied, kCopyFailed, kSaved, kUndone, kRedone, kNothingToUndo, kNothingToRedo,
    kSaveFailed, kWorkspaceLoaded, kRunTooLarge,
    kWorkspaceLoadFailed, kNotWorkspaceFile, kDialogMissing, kClipboardTooLarge, kNoClipboard, kClipboardTooBig, kDropUnsupported,
    kResultsDialogTitle, kResultsProposedName, kWorkspaceSaveTitle, kWorkspaceLoadTitle, kWorkspaceFilter,
    kWorkspaceProposedName,
    kImportButton, kTableQuestion, kTableFileQuestion, kGroupRange, kSplitButton, kPastePlainButton, kImportCancel,
    kAppendChoice, kReplaceChoice, kHeaderNamesCheck, kSheetLabel, kImporting, kSplitDone, kSplitting, kImportDialogTitle,
    kImportFilter, kImportFailed, kImportFileTooLarge, kImportTableTooLarge, kImportZipBomb, kImportNotXlsx,
    kImportNoSheet, kImportEncoding, kImportType, kImportNoXlsx, kImportEmpty, kXlsxFormat, kExportChooserNote, kExportChooserInForce, kXlsxFilter,
    kXlsxOverflow, kXlsxSplitSheets, kXlsxAsCsv,
    kSettingsTabs[0], kSettingsTabs[1], kSettingsTabs[2], kSettingsTabs[3], kSettingsTabs[4],
    kSettingsTabs[5], kSettingsTabs[6], kSettingsClose, kRestoreDefaults, kDefaultsRestored,
    kThemeModeHeading, kThemeModeCaption, kThemeModes[0], kThemeModes[1], kThemeModes[2], kAccentHeading,
    kAccentNames[0], kAccentNames[1], kAccentNames[2], kAccentNames[3], kAccentNames[4], kAccentNames[5],
    kGroupCountHeading, kGroupCountCaption, kGroupCountSuffix, kDefaultSeparatorHeading, kDefaultSeparatorHint,
    kAutoSaveHeading, kAutoSaveCheck, kRestoreOnStartCheck,
    kDefaultOptionsHeading, kAutoDedupCheck, kAutoSortCheck, kLineEndingHeading, kLineEndingCaption,
    kLineEndings[0], kLineEndings[1], kExportFormats[0], kExportFormats[1], kExportFormatHeading,
    kLastSaveDirHeading, kUsageNumberJoin, kTipsHeading, kTipBullet, kTips[0], kTips[1], kTips[2], kTips[3],
    kTagline, kDeveloperCaption, kLinkFailed, kNoBrowser, kBrowserFailed, kAddressRefused,
    std::string_view{KALVO_MAKER_DEVELOPER}, std::string_view{KALVO_MAKER_WEB_ADDRESS},
    std::string_view{KALVO_MAKER_CONTACT}, std::string_view{KALVO_MAKER_CREDIT}, std::string_view{KALVO_MAKER_RIGHTS},
};

namespace detail {

constexpr auto shortcut_texts() {
    std::array<std::string_view, std::size(kActionShortcuts) * 2> out{};
    std::size_t at = 0;
    for (const ActionShortcut& a : kActionShortcuts) {
        out[at++] = a.key_label;
        out[at++] = a.description;
    }
    return out;
}

constexpr auto usage_texts() {
    constexpr std::size_t kPerSection = 2 + std::tuple_size_v<decltype(UsageSection::lines)>;
    std::array<std::string_view, kUsageSections.size() * kPerSection> out{};
    std::size_t at = 0;
    for (const UsageSection& s : kUsageSections) {
        out[at++] = s.number;
        out[at++] = s.title;
        for (std::size_t i = 0; i < s.lines.size(); ++i) out[at++] = s.lines[i];
    }
    return out;
}

template <std::size_t... N>
constexpr auto join(const std::array<std::string_view, N>&... lists) {
    std::array<std::string_view, (N + ...)> out{};
    std::size_t at = 0;
    ((std::copy(lists.begin(), lists.end(), out.begin() + at), at += N), ...);
    return out;
}

}  // namespace detail

// Everything the window can show: the fixed texts, the shortcut list of
// the action table, the usage guide and the ad export's texts.
inline constexpr auto kAllUiTexts =
    detail::join(kFixedUiTexts, detail::shortcut_texts(), detail::usage_texts(), kAdExportTexts);

}  // namespace kalvo::ui::text
