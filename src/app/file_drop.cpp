// Dropped files: queueing and carrying them out.
#include "app/file_drop.hpp"

#include <SDL_mouse.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/edit_commands.hpp"
#include "app/file_actions.hpp"
#include "app/table_import.hpp"
#include "core/text_template.hpp"
#include "platform/atomic_file.hpp"
#include "platform/utf8_path.hpp"
#include "ui/text/utf8.hpp"
#include "ui/ui_text.hpp"

namespace kalvo {

namespace {

// The result keeps its dot and is empty without an extension: "List.XLSX" gives ".xlsx", and a
// file named just ".json" gives "". The lambda takes an unsigned char because std::tolower is
// undefined for negative values, which UTF-8 bytes can be as plain char.
std::string lower_extension(const std::filesystem::path& path) {
    std::string ext = path_to_utf8(path.extension());
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool is_workspace_file(const std::filesystem::path& path) { return lower_extension(path) == ".json"; }

// Spreadsheet tables, offered for splitting into groups wherever they land.
bool is_table_file(const std::filesystem::path& path) {
    const std::string ext = lower_extension(path);
    return ext == ".csv" || ext == ".tsv" || ext == ".xlsx";
}

// Text a keyword area can take: UTF-8 without NUL bytes.
bool is_text(std::string_view bytes) {
    // Steps by whole characters, so a three-byte character and a line feed are checked at 0 and 3.
    // An empty file passes.
    for (std::size_t at = 0; at < bytes.size();) {
        const ui::text::Decoded d = ui::text::decode_utf8(bytes, at);
        if (!d.valid || d.code == 0) return false;
        at += d.size;
    }
    return true;
}

void report_unusable(CombinatorApp& app, const std::filesystem::path& path) {
    // A path ending in a separator has no file name, so its last folder is named instead:
    // "/home/docs/" gives "docs".
    const std::filesystem::path name = path.filename().empty() ? path.parent_path().filename() : path.filename();
    post_status(app, fill_template(ui::text::kDropUnsupported, {path_to_utf8(name)}), true);
}

void append_file_to_group(CombinatorApp& app, const FileDrop& drop) {
    const std::filesystem::path path = path_from_utf8(drop.path);
    std::error_code error;
    const std::optional<std::string> bytes = read_whole_file(path, error);
    // The caller makes sure that `target_group` is set. Its index is checked again because an
    // earlier drop of the same batch may have loaded a workspace with fewer groups.
    if (!bytes || !is_text(*bytes) || *drop.target_group >= app.workspace.groups.size()) {
        report_unusable(app, path);
        return;
    }
    app.editor.append_lines(app.workspace, *drop.target_group, *bytes);
}

}  // namespace

void queue_file_drop(CombinatorApp& app, std::string path, float x, float y) {
    app.file_drops.push_back({std::move(path), x, y, std::nullopt});
}

bool take_drop_event(CombinatorApp& app, const SDL_Event& event, SDL_Window* window) {
    if (event.type == SDL_DROPTEXT) {
        SDL_free(event.drop.file);  // dragged text is not taken; the event owns its copy
        return true;
    }
    if (event.type == SDL_DROPBEGIN || event.type == SDL_DROPCOMPLETE) return true;
    if (event.type != SDL_DROPFILE) return false;
    if (event.drop.file == nullptr) return true;
    // SDL 2's drop events carry no position, so the pointer's desktop position is made relative to
    // the window: 900 with the window at 300 gives 600. Without a window the desktop position is
    // kept.
    int pointer_x = 0, pointer_y = 0, window_x = 0, window_y = 0;
    SDL_GetGlobalMouseState(&pointer_x, &pointer_y);
    if (window != nullptr) SDL_GetWindowPosition(window, &window_x, &window_y);
    queue_file_drop(app, event.drop.file, static_cast<float>(pointer_x - window_x),
                    static_cast<float>(pointer_y - window_y));
    // Freed only after queue_file_drop has made its own string of it.
    SDL_free(event.drop.file);
    return true;
}

void append_keyword_lines(std::string& group_text, std::string_view dropped) {
    group_text += lines_to_append(group_text, dropped);
}

void apply_file_drops(CombinatorApp& app) {
    std::vector<FileDrop> drops;
    // Taking the queue over first leaves it empty, so a drop queued meanwhile waits for the next
    // call and cannot disturb this loop.
    drops.swap(app.file_drops);
    for (const FileDrop& drop : drops) {
        // SDL names dropped files in UTF-8.
        const std::filesystem::path path = path_from_utf8(drop.path);
        // The extension is judged before the landing place, so a CSV file dropped on a keyword
        // area is imported as a table and not appended as text. A table without a target uses
        // group 0.
        if (is_workspace_file(path))
            load_workspace_file_from(app, path);
        else if (is_table_file(path))
            import_table_from(app, path, drop.target_group.value_or(0));
        else if (drop.target_group)
            append_file_to_group(app, drop);
        else
            report_unusable(app, path);
    }
    // A dropped text or workspace replaced what the field being edited holds.
    release_text_field_if_asked(app);
}

}  // namespace kalvo
