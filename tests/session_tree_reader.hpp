// The workspace document's first reader, kept as the oracle the streaming
// reader is compared with: it parses the text into json_doc's tree, then
// takes the seven members out of it. Every accept or refuse of the two must
// agree (the tree's own size limit aside).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "app/persistence/json_doc.hpp"
#include "app/persistence/session.hpp"

namespace kalvo::oracle {

enum Key : std::size_t { kGroups, kPatterns, kSeparator, kPrefix, kSuffix, kDedup, kSort, kKeyCount };
inline constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "groups", "patterns", "separator", "prefix", "suffix", "dedup_enabled", "sort_enabled"};

using Kind = json::Value::Kind;

// The strings are moved out of the tree, so a document's texts exist once.
inline std::optional<GroupData> read_group(json::Value& v) {
    if (v.kind != Kind::Object) return std::nullopt;
    GroupData group;
    bool has_name = false, has_text = false;
    for (auto& [key, value] : v.members) {
        bool is_name = key == "name";
        if (!is_name && key != "text") continue;  // unknown member: skipped
        bool& seen = is_name ? has_name : has_text;
        if (seen || value.kind != Kind::String) return std::nullopt;
        seen = true;
        (is_name ? group.name : group.text) = std::move(value.text);
    }
    if (!has_name || !has_text) return std::nullopt;
    return group;
}

inline bool read_member(Key key, json::Value& v, SessionState& s) {
    switch (key) {
        case kGroups:
            if (v.kind != Kind::Array || !v.unsigned_elements.empty()) return false;
            s.groups.reserve(v.elements.size());
            for (auto& element : v.elements) {
                auto group = read_group(element);
                if (!group) return false;
                s.groups.push_back(std::move(*group));
            }
            return true;
        case kPatterns:
            if (v.kind != Kind::Array || !v.unsigned_elements.empty()) return false;
            s.patterns.reserve(v.elements.size());
            for (auto& element : v.elements) {
                if (element.kind != Kind::Array) return false;
                // Plain non-negative integers only (kept apart by the reader):
                // -1, 1.0, 1e0 and "1" land among the ordinary elements.
                if (!element.elements.empty()) return false;
                s.patterns.emplace_back(element.unsigned_elements.begin(), element.unsigned_elements.end());
            }
            return true;
        case kSeparator:
        case kPrefix:
        case kSuffix:
            if (v.kind != Kind::String) return false;
            (key == kSeparator ? s.separator : key == kPrefix ? s.prefix : s.suffix) = std::move(v.text);
            return true;
        case kDedup:
        case kSort:
            if (v.kind != Kind::Bool) return false;
            (key == kDedup ? s.dedup_enabled : s.sort_enabled) = v.boolean;
            return true;
        case kKeyCount: break;
    }
    return false;
}

inline std::optional<SessionState> read_session_state_through_tree(std::string_view text) {
    auto doc = json::parse(text);
    if (!doc || doc->kind != Kind::Object) return std::nullopt;
    SessionState s;
    std::bitset<kKeyCount> seen;
    for (auto& [key, value] : doc->members) {
        std::size_t k = 0;
        while (k < kKeyCount && kKeyNames[k] != key) ++k;
        if (k == kKeyCount) continue;  // unknown: skipped
        if (seen[k]) return std::nullopt;
        seen[k] = true;
        if (!read_member(static_cast<Key>(k), value, s)) return std::nullopt;
    }
    if (!seen.all()) return std::nullopt;
    return s;
}

}  // namespace kalvo::oracle
