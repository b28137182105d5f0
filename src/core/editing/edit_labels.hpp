// What each kind of workspace change is called where the program names it
// (the undo and redo toasts). "{}" is a 1-based group or pattern number.
#pragma once

#include <string_view>

namespace kalvo::edit_label {

inline constexpr std::string_view kTypeKeywords = "그룹 {} 키워드 입력";
inline constexpr std::string_view kRenameGroup = "그룹 {} 이름 변경";
inline constexpr std::string_view kAddGroup = "그룹 추가";
inline constexpr std::string_view kRemoveGroup = "그룹 {} 삭제";
inline constexpr std::string_view kDropIntoGroup = "그룹 {} 파일 추가";
inline constexpr std::string_view kPasteIntoGroups = "그룹 붙여넣기";
inline constexpr std::string_view kAddPattern = "패턴 추가";
inline constexpr std::string_view kRemovePattern = "패턴 {} 삭제";
inline constexpr std::string_view kChangePattern = "패턴 {} 변경";
inline constexpr std::string_view kSeparator = "구분자 변경";
inline constexpr std::string_view kPrefix = "접두어 변경";
inline constexpr std::string_view kSuffix = "접미어 변경";
inline constexpr std::string_view kDedup = "중복제거 변경";
inline constexpr std::string_view kSort = "정렬 변경";
inline constexpr std::string_view kIncludeFilter = "포함 키워드 변경";
inline constexpr std::string_view kExcludeFilter = "제외 키워드 변경";
inline constexpr std::string_view kMinChars = "최소 글자 수 변경";
inline constexpr std::string_view kMaxChars = "최대 글자 수 변경";
inline constexpr std::string_view kOptions = "옵션 변경";
inline constexpr std::string_view kNewWork = "새 작업 (초기화)";
inline constexpr std::string_view kLoadWorkspace = "작업 세트 불러오기";

}  // namespace kalvo::edit_label
