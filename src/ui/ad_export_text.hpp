// The texts of the ad-platform export: the format picker of the results
// action row and the validation panel. ui_text.hpp lists them with the
// window's other texts, so their glyphs are ready from the first frame.
#pragma once

#include <array>
#include <string_view>

#include "core/export/export_profile.hpp"

namespace kalvo::ui::text {

// The {} is filled in at run time. FontLibrary::initialise bakes printable ASCII anyway, so
// inserted digits need no listing; inserted names can bring characters these constants do not
// contain.
inline constexpr std::string_view kExportFormatButton = "내보내기 형식: {}";
inline constexpr std::string_view kExportFormatMenuHeading = "내보내기 형식";
// The plain list with its file type: "일반 목록 · TXT", "일반 목록 · XLSX (엑셀)".
inline constexpr std::string_view kPlainListAs = "{} · {}";
inline constexpr std::string_view kAdPanelTitle = "광고 파일 내보내기 · {}";
// Percent first, then seconds: 40 and 3 read "검증 중… 40% (3초)". kAdWriteProgress keeps the same
// order.
inline constexpr std::string_view kAdCheckProgress = "검증 중… {}% ({}초)";
inline constexpr std::string_view kAdWriteProgress = "광고 파일 저장 중… {}% ({}초)";
inline constexpr std::string_view kAdCampaign = "캠페인";
inline constexpr std::string_view kAdGroupsHeading = "광고그룹";
inline constexpr std::string_view kAdGroupByPattern = "패턴별";
inline constexpr std::string_view kAdGroupByKeyword = "그룹 키워드별";
inline constexpr std::string_view kAdGroupSingle = "하나로";
inline constexpr std::string_view kMatchTypesHeading = "매치 유형";
// Broad, phrase, exact: reordering changes the label behind an existing index. kAdExportTexts
// names the elements one by one, so a fourth label needs its own entry there.
inline constexpr std::array<std::string_view, 3> kMatchTypeLabels = {"확장(Broad)", "구문(Phrase)", "일치(Exact)"};
inline constexpr std::string_view kNegativesHeading = "제외 키워드 (한 줄에 하나)";
inline constexpr std::string_view kNegativeMatch = "제외 매치 유형";
inline constexpr std::string_view kNegativeAtCampaign = "캠페인 단위";
inline constexpr std::string_view kNegativeAtAdGroup = "광고그룹마다";
inline constexpr std::string_view kBid = "입찰가";
inline constexpr std::string_view kFinalUrl = "최종 URL";
inline constexpr std::string_view kLayoutHeading = "파일 구성";
inline constexpr std::string_view kLayoutColumn = "광고그룹 열 하나";
inline constexpr std::string_view kLayoutFiles = "광고그룹별 파일";
inline constexpr std::string_view kLayoutTemplate = "템플릿 채우기";
inline constexpr std::string_view kTemplateOpen = "템플릿 열기…";
inline constexpr std::string_view kTemplateDialogTitle = "플랫폼 템플릿 열기";
inline constexpr std::string_view kTemplateNone = "(템플릿 없음)";
inline constexpr std::string_view kTemplateKeyword = "키워드 열";
inline constexpr std::string_view kTemplateAdGroup = "광고그룹 열";
inline constexpr std::string_view kTemplateBid = "입찰가 열";
inline constexpr std::string_view kTemplateUnused = "(쓰지 않음)";
// Zero means no limit; the labels below do not repeat it, so the heading has to say so.
inline constexpr std::string_view kLimitsHeading = "제한 (0: 없음)";
inline constexpr std::string_view kMaxChars = "최대 글자 수";
inline constexpr std::string_view kMaxWords = "최대 단어 수";
inline constexpr std::string_view kPerAdGroup = "광고그룹당 행";
inline constexpr std::string_view kRowsPerFile = "파일당 행";
// Bytes, not characters: a Hangul syllable takes three in UTF-8 but two in CP949.
inline constexpr std::string_view kBytesPerFile = "파일당 바이트";
inline constexpr std::string_view kValidationHeading = "검증 결과";
// Checked count first, refused count second: 1200 and 7 give "키워드 1200개 검사 · 거부 7개".
inline constexpr std::string_view kValidationSummary = "키워드 {}개 검사 · 거부 {}개";
inline constexpr std::string_view kValidationClean = "플랫폼 규칙에 맞지 않는 키워드가 없습니다";
inline constexpr std::string_view kValidationExamples = "예) {}";
inline constexpr std::string_view kDropInvalid = "거부되는 키워드 빼기";
inline constexpr std::string_view kKeepInvalid = "그대로 두기";
// The closing words repeat the action named by kRecheck, so rewording that label means rewording
// this note too.
inline constexpr std::string_view kStaleNote = "설정이 바뀌었습니다. 다시 검증하세요";
inline constexpr std::string_view kRecheck = "다시 검증";
// The disk emoji lies above U+FFFF and does not fit a 16-bit ImWchar. It has to pass through
// display_text, which swaps it for the private-use code point its glyph is stored under.
inline constexpr std::string_view kAdSave = "💾 저장";
inline constexpr std::string_view kAdCancel = "취소";
inline constexpr std::string_view kAdFilesSaved = "파일 {}개가 저장되었습니다!";
inline constexpr std::string_view kAdDialogTitle = "광고 파일 저장";

// A text added above must be added here as well, or a character found in no other text may have no
// glyph when first drawn. kPlainListAs can stay out: its only non-ASCII character, the middle dot,
// also comes with kAdPanelTitle. Element type and count are deduced, so every entry must be a
// std::string_view.
inline constexpr std::array kAdExportTexts = {
    kExportFormatButton, kExportFormatMenuHeading, kAdPanelTitle, kAdCheckProgress, kAdWriteProgress, kAdCampaign,
    kAdGroupsHeading, kAdGroupByPattern, kAdGroupByKeyword, kAdGroupSingle, kMatchTypesHeading,
    kMatchTypeLabels[0], kMatchTypeLabels[1], kMatchTypeLabels[2], kNegativesHeading, kNegativeMatch,
    kNegativeAtCampaign, kNegativeAtAdGroup, kBid, kFinalUrl, kLayoutHeading, kLayoutColumn, kLayoutFiles,
    kLayoutTemplate, kTemplateOpen, kTemplateDialogTitle, kTemplateNone, kTemplateKeyword, kTemplateAdGroup,
    kTemplateBid, kTemplateUnused, kLimitsHeading, kMaxChars, kMaxWords, kPerAdGroup, kRowsPerFile, kBytesPerFile,
    kValidationHeading, kValidationSummary, kValidationClean, kValidationExamples, kDropInvalid, kKeepInvalid,
    kStaleNote, kRecheck, kAdSave, kAdCancel, kAdFilesSaved, kAdDialogTitle, kDefaultCampaign, kDefaultSingleAdGroup,
    kAdPlatformLabels[0], kAdPlatformLabels[1], kAdPlatformLabels[2], kAdPlatformLabels[3], kAdPlatformLabels[4],
};

}  // namespace kalvo::ui::text
