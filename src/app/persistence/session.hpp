// The stored workspace, shared by session.json and workspace files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/combinator/workspace.hpp"

namespace kalvo {

struct SessionState {
    std::vector<GroupData> groups;
    std::vector<Pattern> patterns;
    std::string separator;
    std::string prefix;
    std::string suffix;
    bool dedup_enabled = true;
    bool sort_enabled = false;
    // GroupData has no comparison of its own; groups compare by name and text.
    friend bool operator==(const SessionState& a, const SessionState& b) {
        auto same_group = [](const GroupData& x, const GroupData& y) { return x.name == y.name && x.text == y.text; };
        return std::equal(a.groups.begin(), a.groups.end(), b.groups.begin(), b.groups.end(), same_group) &&
               a.patterns == b.patterns && a.separator == b.separator && a.prefix == b.prefix &&
               a.suffix == b.suffix && a.dedup_enabled == b.dedup_enabled && a.sort_enabled == b.sort_enabled;
    }
};

SessionState session_state_of(const Workspace& workspace);

// The seven stored fields where they live, a workspace or a SessionState,
// so a save writes the texts without copying them first.
struct SessionView {
    SessionView(const SessionState& state);  // NOLINT: either source converts implicitly
    SessionView(const Workspace& workspace);  // NOLINT
    const std::vector<GroupData>& groups;
    const std::vector<Pattern>& patterns;
    std::string_view separator;
    std::string_view prefix;
    std::string_view suffix;
    bool dedup_enabled;
    bool sort_enabled;
};

// Receives the document piece by piece (a few hundred kilobytes at most per
// piece); false stops the writing.
using DocumentSink = std::function<bool(std::string_view)>;

// Exact pretty text of a workspace document, handed to `sink` as it is
// made: the whole text never exists at once. False when the sink refused.
bool stream_session_state(const SessionView& state, const DocumentSink& sink);
// The same text as one string (small documents, tests).
std::string write_session_state(const SessionView& state);
// The document, or nothing when the text breaks any rule or what it holds
// would take more than `max_bytes` (by default the share of memory a run
// may use). Built as the text is parsed: no tree of the document is made.
std::optional<SessionState> read_session_state(std::string_view text);
std::optional<SessionState> read_session_state(std::string_view text, std::uint64_t max_bytes);

// Exit hook: writes session.json in the data folder atomically; failures dropped.
void save_session(const Workspace& workspace);
bool save_session_to(const std::filesystem::path& folder, const Workspace& workspace);

// Start-up: replaces the seven stored fields of `workspace` with session.json's
// when it is usable and has at least one group; returns whether it did.
bool restore_session(Workspace& workspace);
bool restore_session_from(const std::filesystem::path& folder, Workspace& workspace);

// Workspace files at a path the user chose, replaced atomically; the
// document is streamed into the file. The error when it was not replaced.
std::error_code save_workspace_document(const std::filesystem::path& path, const SessionView& state);
bool write_workspace_file(const std::filesystem::path& path, const SessionView& state);
std::optional<SessionState> read_workspace_file(const std::filesystem::path& path);
// Replaces the seven stored fields unchanged (empty groups/patterns taken as
// they are); the texts are moved, not copied.
void apply_session_state(Workspace& workspace, SessionState&& state);

}  // namespace kalvo
