// session.json and workspace files: one pretty JSON layout for the seven
// stored workspace fields, a strict reader that either yields the whole
// document or nothing, and atomic writes.
#include "app/persistence/session.hpp"

#include <array>
#include <bitset>
#include <cstdint>
#include <type_traits>

#include "app/persistence/json_doc.hpp"
#include "platform/atomic_file.hpp"
#include "platform/data_folder.hpp"

namespace kalvo {
namespace {

static_assert(sizeof(std::size_t) >= sizeof(std::uint64_t), "pattern indices span the full 64-bit range");

constexpr const char* kSessionFileName = "session.json";

enum Key : std::size_t { kGroups, kPatterns, kSeparator, kPrefix, kSuffix, kDedup, kSort, kKeyCount };
constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "groups", "patterns", "separator", "prefix", "suffix", "dedup_enabled", "sort_enabled"};

using Kind = json::Value::Kind;

// The strings are moved out of the tree, so a document's texts exist once.
std::optional<GroupData> read_group(json::Value& v) {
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

bool read_member(Key key, json::Value& v, SessionState& s) {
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
                static_assert(std::is_same_v<Pattern, std::vector<std::uint64_t>>, "indices move without a copy");
                s.patterns.push_back(std::move(element.unsigned_elements));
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

void append_member_key(std::string& out, std::string_view indent, std::string_view key) {
    out += indent;
    json::append_quoted(out, key);
    out += ": ";
}

}  // namespace

SessionState session_state_of(const Workspace& ws) {
    return {ws.groups, ws.patterns, ws.options.separator, ws.options.prefix, ws.options.suffix,
            ws.options.dedup_enabled, ws.options.sort_enabled};
}

std::string write_session_state(const SessionState& s) {
    std::string out = "{\n";
    append_member_key(out, "  ", "groups");
    if (s.groups.empty()) {
        out += "[],\n";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < s.groups.size(); ++i) {
            out += "    {\n";
            append_member_key(out, "      ", "name");
            json::append_quoted(out, s.groups[i].name);
            out += ",\n";
            append_member_key(out, "      ", "text");
            json::append_quoted(out, s.groups[i].text);
            out += "\n    }";
            out += i + 1 < s.groups.size() ? ",\n" : "\n";
        }
        out += "  ],\n";
    }
    append_member_key(out, "  ", "patterns");
    if (s.patterns.empty()) {
        out += "[],\n";
    } else {
        out += "[\n";
        for (std::size_t i = 0; i < s.patterns.size(); ++i) {
            const Pattern& pattern = s.patterns[i];
            if (pattern.empty()) {
                out += "    []";
            } else {
                out += "    [\n";
                for (std::size_t k = 0; k < pattern.size(); ++k) {
                    out += "      ";
                    out += std::to_string(pattern[k]);
                    out += k + 1 < pattern.size() ? ",\n" : "\n";
                }
                out += "    ]";
            }
            out += i + 1 < s.patterns.size() ? ",\n" : "\n";
        }
        out += "  ],\n";
    }
    auto text_member = [&](std::string_view key, const std::string& value) {
        append_member_key(out, "  ", key);
        json::append_quoted(out, value);
        out += ",\n";
    };
    text_member("separator", s.separator);
    text_member("prefix", s.prefix);
    text_member("suffix", s.suffix);
    append_member_key(out, "  ", "dedup_enabled");
    out += s.dedup_enabled ? "true,\n" : "false,\n";
    append_member_key(out, "  ", "sort_enabled");
    out += s.sort_enabled ? "true\n" : "false\n";
    out += "}";
    return out;
}

std::optional<SessionState> read_session_state(std::string_view text) {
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

bool write_workspace_file(const std::filesystem::path& path, const SessionState& state) {
    return !write_file_atomically(path, write_session_state(state));
}

std::optional<SessionState> read_workspace_file(const std::filesystem::path& path) {
    std::error_code ec;
    auto bytes = read_whole_file(path, ec);
    if (!bytes) return std::nullopt;
    return read_session_state(*bytes);
}

bool save_session_to(const std::filesystem::path& folder, const Workspace& workspace) {
    return write_workspace_file(folder / kSessionFileName, session_state_of(workspace));
}

void save_session(const Workspace& workspace) { save_session_to(data_folder(), workspace); }

bool restore_session_from(const std::filesystem::path& folder, Workspace& workspace) {
    auto state = read_workspace_file(folder / kSessionFileName);
    // A document without groups is ignored as a whole, flags and texts too.
    if (!state || state->groups.empty()) return false;
    if (state->patterns.empty()) {
        Pattern all(state->groups.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
        state->patterns.assign(1, std::move(all));
    }
    apply_session_state(workspace, *state);
    return true;
}

bool restore_session(Workspace& workspace) { return restore_session_from(data_folder(), workspace); }

void apply_session_state(Workspace& ws, const SessionState& s) {
    ws.groups = s.groups;
    ws.patterns = s.patterns;
    ws.options.separator = s.separator;
    ws.options.prefix = s.prefix;
    ws.options.suffix = s.suffix;
    ws.options.dedup_enabled = s.dedup_enabled;
    ws.options.sort_enabled = s.sort_enabled;
}

}  // namespace kalvo
