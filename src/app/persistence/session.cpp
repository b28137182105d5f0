// Placeholder: nothing read or written.
#include "app/persistence/session.hpp"

namespace kalvo {

SessionState session_state_of(const Workspace& ws) {
    return {ws.groups, ws.patterns, ws.options.separator, ws.options.prefix, ws.options.suffix,
            ws.options.dedup_enabled, ws.options.sort_enabled};
}
std::string write_session_state(const SessionState&) { return {}; }
std::optional<SessionState> read_session_state(std::string_view) { return std::nullopt; }
void save_session(const Workspace&) {}
bool save_session_to(const std::filesystem::path&, const Workspace&) { return false; }
bool restore_session(Workspace&) { return false; }
bool restore_session_from(const std::filesystem::path&, Workspace&) { return false; }
bool write_workspace_file(const std::filesystem::path&, const SessionState&) { return false; }
std::optional<SessionState> read_workspace_file(const std::filesystem::path&) { return std::nullopt; }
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
