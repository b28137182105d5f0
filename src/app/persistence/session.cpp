// session.json and workspace files: one pretty JSON layout for the seven
// stored workspace fields, a strict reader that either yields the whole
// document or nothing, and atomic writes.
#include "app/persistence/session.hpp"

#include <algorithm>
#include <charconv>
#include <new>
#include <cstdint>

#include "app/persistence/json_doc.hpp"
#include "platform/atomic_file.hpp"
#include "platform/data_folder.hpp"

namespace kalvo {
namespace {

// Writes a workspace out as JSON text and puts a stored one back. For a save, stream_session_state
// walks a SessionView and feeds DocumentWriter, which passes its buffer to a sink: a growing
// string, or the file being replaced. Once the sink refuses, the writer's ok_ stays false, the
// group and pattern loops stop and the caller gets false. Loading reads the whole file, has
// read_session_state parse it, and moves the result into the workspace only after every check has
// passed.
static_assert(sizeof(std::size_t) >= sizeof(std::uint64_t), "pattern indices span the full 64-bit range");

constexpr const char* kSessionFileName = "session.json";

// Pieces of the document go to the sink through a buffer of a few hundred
// kilobytes; a text member is escaped slice by slice, so no piece grows with
// the workspace.
class DocumentWriter {
public:
    // Twice the flush size leaves room for a nearly full buffer plus one escaped slice; text that
    // escaping lengthens a lot merely makes the string reallocate.
    explicit DocumentWriter(const DocumentSink& sink) : sink_(sink) { buffer_.reserve(kFlushBytes * 2); }

    void raw(std::string_view bytes) {
        buffer_ += bytes;
        if (buffer_.size() >= kFlushBytes) flush();
    }
    void key(std::string_view indent, std::string_view name) {
        raw(indent);
        quoted_text(name);
        raw(": ");
    }
    // A JSON string literal, exactly as json::append_quoted writes the whole
    // text: slices end before a byte that starts a character, and the
    // escaping decides every character on its own.
    void quoted_text(std::string_view text) {
        buffer_ += '"';
        while (!text.empty()) {
            // A cut inside a UTF-8 character moves back to its first byte: with a four-byte
            // character starting at 65534, the cut goes from 65536 to 65534. The lower bound stops
            // the walk at 65532 even in a run of continuation bytes, so a slice is never empty and
            // the loop ends.
            std::size_t cut = std::min(text.size(), kSliceBytes);
            while (cut < text.size() && cut > kSliceBytes - 4 && is_continuation(text[cut])) --cut;
            const std::size_t before = buffer_.size();
            json::append_quoted(buffer_, text.substr(0, cut));
            // The slice's own quotes go; the literal has one pair.
            buffer_.erase(before, 1);
            buffer_.pop_back();
            text.remove_prefix(cut);
            // Slices go into the buffer without passing through raw(), so the size is checked here
            // too.
            if (buffer_.size() >= kFlushBytes) flush();
        }
        buffer_ += '"';
    }
    // Has to be the last call: the tail below the flush size is still in the buffer, and no
    // destructor sends it.
    bool finish() {
        flush();
        return ok_;
    }
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kFlushBytes = std::size_t{256} << 10;
    static constexpr std::size_t kSliceBytes = std::size_t{64} << 10;
    static bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
    void flush() {
        // After a refusal pieces are dropped, yet the buffer is still emptied, so it can't pile up
        // the rest of the document.
        if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_);
        buffer_.clear();
    }

    // Held by reference: the sink must outlive the writer.
    const DocumentSink& sink_;
    std::string buffer_;
    bool ok_ = true;
};

}  // namespace

// A full copy, independent of later edits. The values are matched by position, so their order must
// follow SessionState's fields; swapping the two flags would still compile.
SessionState session_state_of(const Workspace& ws) {
    return {ws.groups, ws.patterns, ws.options.separator, ws.options.prefix, ws.options.suffix,
            ws.options.dedup_enabled, ws.options.sort_enabled};
}

SessionView::SessionView(const SessionState& s)
    : groups(s.groups), patterns(s.patterns), separator(s.separator), prefix(s.prefix), suffix(s.suffix),
      dedup_enabled(s.dedup_enabled), sort_enabled(s.sort_enabled) {}

// Copies no text: the lists are references and the texts views, so the workspace must stay alive
// and unchanged while the view is in use.
SessionView::SessionView(const Workspace& ws)
    : groups(ws.groups), patterns(ws.patterns), separator(ws.options.separator), prefix(ws.options.prefix),
      suffix(ws.options.suffix), dedup_enabled(ws.options.dedup_enabled), sort_enabled(ws.options.sort_enabled) {}

bool stream_session_state(const SessionView& s, const DocumentSink& sink) {
    DocumentWriter out(sink);
    out.raw("{\n");
    out.key("  ", "groups");
    if (s.groups.empty()) {
        out.raw("[],\n");
    } else {
        out.raw("[\n");
        // A refusal is noticed between groups; whatever is still written after it is discarded by
        // flush().
        for (std::size_t i = 0; i < s.groups.size() && out.ok(); ++i) {
            out.raw("    {\n");
            out.key("      ", "name");
            out.quoted_text(s.groups[i].name);
            out.raw(",\n");
            out.key("      ", "text");
            out.quoted_text(s.groups[i].text);
            out.raw("\n    }");
            out.raw(i + 1 < s.groups.size() ? ",\n" : "\n");
        }
        out.raw("  ],\n");
    }
    out.key("  ", "patterns");
    if (s.patterns.empty()) {
        out.raw("[],\n");
    } else {
        out.raw("[\n");
        for (std::size_t i = 0; i < s.patterns.size() && out.ok(); ++i) {
            const Pattern& pattern = s.patterns[i];
            if (pattern.empty()) {
                out.raw("    []");
            } else {
                out.raw("    [\n");
                // The largest 64-bit index has 20 digits, so the conversion can't run out of room
                // and its error code needs no check. to_chars writes no terminator, hence the
                // length taken from its end pointer.
                char digits[24];
                for (std::size_t k = 0; k < pattern.size(); ++k) {
                    out.raw("      ");
                    const auto written = std::to_chars(digits, digits + sizeof digits, pattern[k]);
                    out.raw(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
                    out.raw(k + 1 < pattern.size() ? ",\n" : "\n");
                }
                out.raw("    ]");
            }
            out.raw(i + 1 < s.patterns.size() ? ",\n" : "\n");
        }
        out.raw("  ],\n");
    }
    // Ends with a comma, so it suits only members that have another after them; sort_enabled, the
    // last, is written without one.
    auto text_member = [&](std::string_view key, std::string_view value) {
        out.key("  ", key);
        out.quoted_text(value);
        out.raw(",\n");
    };
    text_member("separator", s.separator);
    text_member("prefix", s.prefix);
    text_member("suffix", s.suffix);
    out.key("  ", "dedup_enabled");
    out.raw(s.dedup_enabled ? "true,\n" : "false,\n");
    out.key("  ", "sort_enabled");
    out.raw(s.sort_enabled ? "true\n" : "false\n");
    out.raw("}");
    return out.finish();
}

std::string write_session_state(const SessionView& s) {
    std::string text;
    stream_session_state(s, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

std::error_code save_workspace_document(const std::filesystem::path& path, const SessionView& state) {
    try {
        AtomicFileWriter file(path);
        // The streaming result can be ignored: the sink refuses only when the file itself is no
        // longer ok, and error() is asked after the commit.
        if (file.ok())
            stream_session_state(state, [&file](std::string_view piece) {
                file.append(piece);
                return file.ok();
            });
        file.commit();
        return file.error();
    } catch (const std::bad_alloc&) {
        // The writer's own buffers; the old file stays as it was.
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

bool write_workspace_file(const std::filesystem::path& path, const SessionView& state) {
    // A non-zero error code converts to true, so success is its negation.
    return !save_workspace_document(path, state);
}

std::optional<SessionState> read_workspace_file(const std::filesystem::path& path) {
    std::error_code ec;
    auto bytes = read_whole_file(path, ec);
    // A missing file, a failed read and a refused document all look the same to the caller.
    if (!bytes) return std::nullopt;
    return read_session_state(*bytes);
}

bool save_session_to(const std::filesystem::path& folder, const Workspace& workspace) {
    return write_workspace_file(folder / kSessionFileName, workspace);
}

void save_session(const Workspace& workspace) { save_session_to(data_folder(), workspace); }

bool restore_session_from(const std::filesystem::path& folder, Workspace& workspace) {
    auto state = read_workspace_file(folder / kSessionFileName);
    // A document without groups is ignored as a whole, flags and texts too.
    if (!state || state->groups.empty()) return false;
    // Without patterns, one is made that takes every group in order: three groups give 0, 1, 2.
    if (state->patterns.empty()) {
        Pattern all(state->groups.size());
        for (std::size_t i = 0; i < all.size(); ++i) all.set(i, i);
        state->patterns.assign(1, std::move(all));
    }
    apply_session_state(workspace, std::move(*state));
    return true;
}

bool restore_session(Workspace& workspace) { return restore_session_from(data_folder(), workspace); }

// Options outside the stored fields keep their values. No default pattern is added here, unlike in
// restore_session_from.
void apply_session_state(Workspace& ws, SessionState&& s) {
    ws.groups = std::move(s.groups);
    ws.patterns = std::move(s.patterns);
    ws.options.separator = std::move(s.separator);
    ws.options.prefix = std::move(s.prefix);
    ws.options.suffix = std::move(s.suffix);
    ws.options.dedup_enabled = s.dedup_enabled;
    ws.options.sort_enabled = s.sort_enabled;
}

}  // namespace kalvo
