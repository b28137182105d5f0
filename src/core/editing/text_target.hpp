// The texts of the workspace a text field edits, named so that the undo
// history can find them again after the field has gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/combinator/workspace.hpp"

namespace kalvo {

enum class TextKind : std::uint8_t {
    GroupText, GroupName, Separator, Prefix, Suffix, IncludeFilter, ExcludeFilter,
    MinChars, MaxChars  // number fields: typed like text, stored as numbers
};

struct TextTarget {
    TextKind kind = TextKind::GroupText;
    std::size_t group = 0;  // zero-based; only for GroupText and GroupName

    friend bool operator==(const TextTarget&, const TextTarget&) = default;
};

inline TextTarget group_text(std::size_t group) { return {TextKind::GroupText, group}; }
inline TextTarget group_name(std::size_t group) { return {TextKind::GroupName, group}; }

// The text named, or null when it names a group that does not exist or a
// number field.
inline std::string* text_of(Workspace& workspace, TextTarget target) {
    switch (target.kind) {
    case TextKind::GroupText:
        return target.group < workspace.groups.size() ? &workspace.groups[target.group].text : nullptr;
    case TextKind::GroupName:
        return target.group < workspace.groups.size() ? &workspace.groups[target.group].name : nullptr;
    case TextKind::Separator: return &workspace.options.separator;
    case TextKind::Prefix: return &workspace.options.prefix;
    case TextKind::Suffix: return &workspace.options.suffix;
    case TextKind::IncludeFilter: return &workspace.options.include_filter;
    case TextKind::ExcludeFilter: return &workspace.options.exclude_filter;
    case TextKind::MinChars:
    case TextKind::MaxChars: return nullptr;
    }
    return nullptr;
}

}  // namespace kalvo
