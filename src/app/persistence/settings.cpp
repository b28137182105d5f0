// settings.json: the exact file layout and the strict reading rules. A file
// that breaks any rule is ignored as a whole (every field takes its default);
// writes replace the file atomically.
#include "app/persistence/settings.hpp"

#include <array>
#include <bitset>

#include "app/persistence/json_doc.hpp"
#include "platform/atomic_file.hpp"
#include "platform/data_folder.hpp"

namespace kalvo {
namespace {

// Turns an AppSettings record into JSON text and back. Writing emits one line per Key in
// enumeration order; reading parses the text, looks each member up in kKeyNames and passes it to
// read_member, which checks its kind and stores the value, while a bitset records which keys have
// appeared. The folder functions add file access on top, and load_settings and save_settings apply
// those to the data folder.
constexpr const char* kSettingsFileName = "settings.json";

// In this table and the three below, a name's position is the enumerator's numeric value, for
// reading and writing alike. LineEnding::CRLF is 1 and so stands second in its table; reordering
// one side alone would silently change what stored files mean.
constexpr std::array<std::string_view, 3> kThemeModeNames{"System", "Dark", "Light"};
constexpr std::array<std::string_view, 6> kAccentNames{"Blue", "Green", "Purple", "Orange", "Red", "Teal"};
constexpr std::array<std::string_view, 2> kLineEndingNames{"LF", "CRLF"};
constexpr std::array<std::string_view, 2> kExportFormatNames{"TXT", "CSV"};

// The keys in file order.
enum Key : std::size_t {
    kThemeMode, kAccentColor, kDefaultGroupCount, kDefaultSeparator, kAutoSave, kRestoreOnStart,
    kAutoDedup, kAutoSort, kLineEnding, kDefaultExportFormat, kLastSaveDir, kWindowWidth, kWindowHeight,
    kKeyCount
};
// Indexed by Key, so the order must match the enumerators. Too few names would still compile and
// leave empty ones at the end.
constexpr std::array<std::string_view, kKeyCount> kKeyNames{
    "theme_mode", "accent_color", "default_group_count", "default_separator", "auto_save", "restore_on_start",
    "auto_dedup", "auto_sort", "line_ending", "default_export_format", "last_save_dir", "window_width",
    "window_height"};

// Exact, case-sensitive variant name -> enumeration value.
template <typename Enum, std::size_t N>
bool read_enum(const json::Value& v, const std::array<std::string_view, N>& names, Enum& out) {
    if (v.kind != json::Value::Kind::String) return false;
    for (std::size_t i = 0; i < N; ++i) {
        // `out` is assigned only on a match. For the theme, "Dark" matches at index 1 and becomes
        // the enumerator with value 1; "dark" matches nothing and the result is false.
        if (v.text == names[i]) {
            out = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

bool read_bool(const json::Value& v, bool& out) {
    if (v.kind != json::Value::Kind::Bool) return false;
    out = v.boolean;
    return true;
}

// Stores one value in the field its key belongs to. False means the kind or content is
// unacceptable, and the caller then drops the whole record, so fields already filled in `s` do not
// matter.
bool read_member(Key key, const json::Value& v, AppSettings& s) {
    using Kind = json::Value::Kind;
    switch (key) {
        case kThemeMode: return read_enum(v, kThemeModeNames, s.theme_mode);
        case kAccentColor: return read_enum(v, kAccentNames, s.accent_color);
        case kDefaultGroupCount:
            // Only a plain non-negative integer: 5.0, 1e2, -1 and "5" are refused.
            if (v.kind != Kind::Unsigned) return false;
            s.default_group_count = v.unsigned_value;
            return true;
        case kDefaultSeparator:
            if (v.kind != Kind::String) return false;
            s.default_separator = v.text;
            return true;
        case kAutoSave: return read_bool(v, s.auto_save);
        case kRestoreOnStart: return read_bool(v, s.restore_on_start);
        case kAutoDedup: return read_bool(v, s.auto_dedup);
        case kAutoSort: return read_bool(v, s.auto_sort);
        case kLineEnding: return read_enum(v, kLineEndingNames, s.line_ending);
        case kDefaultExportFormat: return read_enum(v, kExportFormatNames, s.default_export_format);
        case kLastSaveDir:
            // Null is what the writer puts here when no folder is set, so it has to be accepted as
            // a valid value.
            if (v.kind == Kind::Null) {
                s.last_save_dir.reset();
                return true;
            }
            if (v.kind != Kind::String) return false;
            s.last_save_dir = v.text;
            return true;
        case kWindowWidth:
        case kWindowHeight: {
            auto f = json::to_float(v);
            if (!f) return false;
            (key == kWindowWidth ? s.window_width : s.window_height) = *f;
            return true;
        }
        // Not a stored key, only the count. Listing it, with no default case, lets a compiler warn
        // when a new Key has no case here.
        case kKeyCount: break;
    }
    return false;
}

}  // namespace

std::string write_settings_text(const AppSettings& s) {
    std::string out = "{\n";
    auto member = [&](Key key, const std::string& value) {
        out += "  ";
        json::append_quoted(out, kKeyNames[key]);
        out += ": ";
        out += value;
        // JSON allows no comma after the last member. kWindowHeight is 12 and kKeyCount 13, so
        // only that key ends without one; the calls below must therefore follow the enumeration
        // and finish with it.
        out += key + 1 == kKeyCount ? "\n" : ",\n";
    };
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    auto name = [](std::string_view n) { return json::quoted(n); };
    // Enumeration values index the name tables unchecked here and below, so the record must hold
    // only declared enumerators.
    member(kThemeMode, name(kThemeModeNames[static_cast<std::size_t>(s.theme_mode)]));
    member(kAccentColor, name(kAccentNames[static_cast<std::size_t>(s.accent_color)]));
    member(kDefaultGroupCount, std::to_string(s.default_group_count));
    member(kDefaultSeparator, json::quoted(s.default_separator));
    member(kAutoSave, flag(s.auto_save));
    member(kRestoreOnStart, flag(s.restore_on_start));
    member(kAutoDedup, flag(s.auto_dedup));
    member(kAutoSort, flag(s.auto_sort));
    member(kLineEnding, name(kLineEndingNames[static_cast<std::size_t>(s.line_ending)]));
    member(kDefaultExportFormat, name(kExportFormatNames[static_cast<std::size_t>(s.default_export_format)]));
    member(kLastSaveDir, s.last_save_dir ? json::quoted(*s.last_save_dir) : std::string("null"));
    member(kWindowWidth, json::float_text(s.window_width));
    member(kWindowHeight, json::float_text(s.window_height));
    out += "}";
    return out;
}

std::optional<AppSettings> read_settings_text(std::string_view text) {
    auto doc = json::parse(text);
    if (!doc || doc->kind != json::Value::Kind::Object) return std::nullopt;
    AppSettings s;
    std::bitset<kKeyCount> seen;
    for (const auto& [key, value] : doc->members) {
        // Linear search over the names; `k` stops at kKeyCount when nothing matches, which has to
        // be ruled out before it indexes the bitset.
        std::size_t k = 0;
        while (k < kKeyCount && kKeyNames[k] != key) ++k;
        if (k == kKeyCount) continue;  // unknown: dropped at the next write
        // A repeated key refuses the text instead of letting the first or last value win.
        if (seen[k]) return std::nullopt;
        seen[k] = true;
        if (!read_member(static_cast<Key>(k), value, s)) return std::nullopt;
    }
    seen[kLastSaveDir] = true;  // the only optional key: missing means none
    // Every other key must have appeared once: a file lacking only "auto_sort" is refused, one
    // lacking only "last_save_dir" passes and keeps the empty default.
    if (!seen.all()) return std::nullopt;
    return s;
}

AppSettings load_settings_from(const std::filesystem::path& folder) {
    std::error_code ec;
    auto bytes = read_whole_file(folder / kSettingsFileName, ec);
    if (!bytes) return {};
    return read_settings_text(*bytes).value_or(AppSettings{});
}

bool save_settings_to(const std::filesystem::path& folder, const AppSettings& settings) {
    return !write_file_atomically(folder / kSettingsFileName, write_settings_text(settings));
}

AppSettings load_settings() { return load_settings_from(data_folder()); }

void save_settings(const AppSettings& settings) { save_settings_to(data_folder(), settings); }

}  // namespace kalvo
