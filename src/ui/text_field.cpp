// Text fields that never alter the user's text. ImGui 1.86 with 16-bit
// ImWchar turns every character above U+FFFF and every malformed byte into
// U+FFFD the moment a field is activated, and writes that back on the first
// edit. Around each widget call such units are replaced by private-use
// stand-ins absent from the text (ui/text/field_mapping), and replaced back
// after an edit. While a field is active its mapping is kept in the
// window's state storage: ImGui edits its own copy of the buffer (and keeps
// an undo history of it), so the stand-ins must not change until it lets go.
// Copy and paste go through the same mapping, and so does committed
// input-method text above U+FFFF (ui/ime.hpp).
#include "ui/text_field.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "ui/fonts.hpp"
#include "ui/ime.hpp"
#include "ui/text/field_mapping.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

ImGuiID storage_key(ImGuiID field, const char* what, int i) {
    ImGuiID seed = ImHashStr(what, 0, field);
    return ImHashData(&i, sizeof i, seed);
}

text::FieldMapping load_mapping(ImGuiStorage& storage, ImGuiID field) {
    text::FieldMapping mapping;
    int count = storage.GetInt(storage_key(field, "kalvo.map.count", 0), 0);
    for (int i = 0; i < count; ++i)
        mapping.entries.push_back({static_cast<char32_t>(storage.GetInt(storage_key(field, "kalvo.map.unit", i))),
                                   static_cast<char16_t>(storage.GetInt(storage_key(field, "kalvo.map.pua", i)))});
    return mapping;
}

void store_mapping(ImGuiStorage& storage, ImGuiID field, const text::FieldMapping& mapping) {
    int count = static_cast<int>(mapping.entries.size());
    storage.SetInt(storage_key(field, "kalvo.map.count", 0), count);
    for (int i = 0; i < count; ++i) {
        storage.SetInt(storage_key(field, "kalvo.map.unit", i), static_cast<int>(mapping.entries[i].unit));
        storage.SetInt(storage_key(field, "kalvo.map.pua", i), static_cast<int>(mapping.entries[i].stand_in));
    }
}

// Shows each stand-in with the glyph of the character it stands for, when
// the atlas has one, for the duration of one widget call.
class GlyphAliases {
public:
    GlyphAliases(ImFont* font, const text::FieldMapping& mapping) : font_(font) {
        const FontLibrary* library = FontLibrary::of_current_context();
        if (font_ == nullptr) return;
        for (const text::FieldMapping::Entry& e : mapping.entries) {
            ImWchar source = 0;
            if (e.unit == text::kTab)
                source = static_cast<ImWchar>(text::kTab);  // ImGui's fonts draw a tab as four spaces
            else if (e.unit < text::kRawByte && library != nullptr)
                source = library->glyph_code_for(e.unit);
            if (source == 0 || source >= font_->IndexLookup.Size || font_->IndexLookup[source] == (ImWchar)-1)
                continue;
            if (e.stand_in >= font_->IndexLookup.Size) font_->GrowIndex(e.stand_in + 1);
            saved_.push_back({e.stand_in, font_->IndexLookup[e.stand_in], font_->IndexAdvanceX[e.stand_in]});
            font_->IndexLookup[e.stand_in] = font_->IndexLookup[source];
            font_->IndexAdvanceX[e.stand_in] = font_->IndexAdvanceX[source];
        }
    }
    ~GlyphAliases() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            font_->IndexLookup[it->code] = it->lookup;
            font_->IndexAdvanceX[it->code] = it->advance;
        }
    }
    GlyphAliases(const GlyphAliases&) = delete;
    GlyphAliases& operator=(const GlyphAliases&) = delete;

private:
    struct Saved {
        ImWchar code;
        ImWchar lookup;
        float advance;
    };
    ImFont* font_;
    std::vector<Saved> saved_;
};

// While the widget runs, the clipboard sees the user's characters, not the
// stand-ins: a copy maps them back, and a paste maps what ImGui cannot hold
// (an emoji copied from elsewhere) to new stand-ins instead of U+FFFD.
class ClipboardBridge {
public:
    ClipboardBridge(text::FieldMapping& mapping, const std::string& text)
        : io_(ImGui::GetIO()), get_(io_.GetClipboardTextFn), set_(io_.SetClipboardTextFn),
          user_(io_.ClipboardUserData), mapping_(mapping), text_(text) {
        io_.ClipboardUserData = this;
        io_.GetClipboardTextFn = [](void* self) { return static_cast<ClipboardBridge*>(self)->paste(); };
        io_.SetClipboardTextFn = [](void* self, const char* copied) {
            static_cast<ClipboardBridge*>(self)->copy(copied);
        };
    }
    ~ClipboardBridge() {
        io_.GetClipboardTextFn = get_;
        io_.SetClipboardTextFn = set_;
        io_.ClipboardUserData = user_;
    }
    ClipboardBridge(const ClipboardBridge&) = delete;
    ClipboardBridge& operator=(const ClipboardBridge&) = delete;

private:
    const char* paste() {
        const char* raw = get_ != nullptr ? get_(user_) : nullptr;
        if (raw == nullptr || !mapping_.complete) return raw;
        // New stand-ins must avoid the private-use characters of the field's
        // text as well as those of the pasted text.
        text::extend_mapping(mapping_, text_ + raw);
        pasted_ = text::to_field(raw, mapping_);
        return pasted_.c_str();
    }
    void copy(const char* copied) {
        if (set_ != nullptr) set_(user_, text::from_field(copied, mapping_).c_str());
    }

    ImGuiIO& io_;
    const char* (*get_)(void*);
    void (*set_)(void*, const char*);
    void* user_;
    text::FieldMapping& mapping_;
    const std::string& text_;
    std::string pasted_;  // must outlive ImGui's use of the returned text
};

// Flags under which a field must not take typed text it cannot filter.
constexpr ImGuiInputTextFlags kRefusesTypedText =
    ImGuiInputTextFlags_ReadOnly | ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_CharsHexadecimal |
    ImGuiInputTextFlags_CharsUppercase | ImGuiInputTextFlags_CharsNoBlank | ImGuiInputTextFlags_CharsScientific |
    ImGuiInputTextFlags_CallbackCharFilter;

// Typed text holding characters above U+FFFF never reaches ImGui's key
// queue (it would arrive as U+FFFD); the active field inserts it at the
// cursor, as stand-ins, through the widget's callback.
struct TypedInsertion {
    std::string stand_ins;
    static int callback(ImGuiInputTextCallbackData* data) {
        auto* self = static_cast<TypedInsertion*>(data->UserData);
        if (self->stand_ins.empty()) return 0;
        if (data->SelectionStart != data->SelectionEnd) {
            int from = std::min(data->SelectionStart, data->SelectionEnd);
            data->DeleteChars(from, std::abs(data->SelectionEnd - data->SelectionStart));
            data->CursorPos = from;
        }
        data->InsertChars(data->CursorPos, self->stand_ins.c_str());
        data->SelectionStart = data->SelectionEnd = data->CursorPos;
        self->stand_ins.clear();
        return 0;
    }
};

// ImGui's fields throw away everything typed since activation when Escape
// is pressed. Here Escape only leaves the field: the key is hidden from the
// field for that call and the field is deactivated afterwards, text kept.
class EscapeKeepsText {
public:
    explicit EscapeKeepsText(bool field_active) {
        ImGuiIO& io = ImGui::GetIO();
        if (field_active && ImGui::IsKeyPressedMap(ImGuiKey_Escape, false)) {
            escape_index_ = io.KeyMap[ImGuiKey_Escape];
            io.KeyMap[ImGuiKey_Escape] = -1;
        }
    }
    ~EscapeKeepsText() {
        if (escape_index_ < 0) return;
        ImGui::GetIO().KeyMap[ImGuiKey_Escape] = escape_index_;
        ImGui::ClearActiveID();
    }
    EscapeKeepsText(const EscapeKeepsText&) = delete;
    EscapeKeepsText& operator=(const EscapeKeepsText&) = delete;

private:
    int escape_index_ = -1;
};

// Runs `widget` on a field-safe copy of `text` and writes edits back.
template <typename Widget>
bool guarded(const char* id, std::string& text, ImGuiInputTextFlags flags, Widget widget) {
    ImGuiID field = ImGui::GetID(id);
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    bool was_active = ImGui::GetActiveID() == field;
    EscapeKeepsText escape(was_active);
    text::FieldMapping mapping = was_active ? load_mapping(storage, field) : text::FieldMapping{};
    std::size_t known = mapping.entries.size();
    text::extend_mapping(mapping, text);
    TypedInsertion typed;
    if (ImeComposition* ime = was_active ? ImeComposition::of_current_context() : nullptr) {
        std::string pending = ime->take_typed();
        if (!pending.empty() && (flags & kRefusesTypedText) == 0 && mapping.complete) {
            text::extend_mapping(mapping, text + pending);
            typed.stand_ins = text::to_field(pending, mapping);
        }
    }
    // Plain text in an inactive field needs no mapping; an active one may
    // still receive a paste that does.
    if (!was_active && mapping.empty() && mapping.complete) return widget(text, flags, nullptr, nullptr);

    // The private-use area ran out: the field may show but never edit.
    if (!mapping.complete) flags |= ImGuiInputTextFlags_ReadOnly;
    std::string buffer = text::to_field(text, mapping);
    bool changed = false;
    {
        GlyphAliases aliases(ImGui::GetFont(), mapping);
        ClipboardBridge clipboard(mapping, text);
        if (typed.stand_ins.empty())
            changed = widget(buffer, flags, nullptr, nullptr);
        else
            changed = widget(buffer, flags | ImGuiInputTextFlags_CallbackAlways, &TypedInsertion::callback, &typed);
    }
    if (ImGui::IsItemActive() && (!was_active || mapping.entries.size() != known))
        store_mapping(storage, field, mapping);
    if (changed) text = text::from_field(buffer, mapping);
    return changed;
}

// A field's own undo covers only the typing since it got the keyboard: the
// workspace's history holds everything before that, and the two must not
// both take the same typing back.
void forget_earlier_field_undo(ImGuiID field) {
    ImGuiInputTextState* state = ImGui::GetInputTextState(field);
    if (state == nullptr) return;
    state->Stb.undostate.undo_point = 0;
    state->Stb.undostate.undo_char_point = 0;
    state->Stb.undostate.redo_point = STB_TEXTEDIT_UNDOSTATECOUNT;
    state->Stb.undostate.redo_char_point = STB_TEXTEDIT_UNDOCHARCOUNT;
}

// Every field: the plain widget call through guarded(), with the field's
// own undo started afresh when it gets the keyboard.
template <typename Widget>
bool guarded_field(const char* id, std::string& text, ImGuiInputTextFlags flags, Widget widget) {
    const ImGuiID field = ImGui::GetID(id);
    const bool was_active = ImGui::GetActiveID() == field;
    const bool changed = guarded(id, text, flags, widget);
    if (!was_active && ImGui::IsItemActive()) forget_earlier_field_undo(field);
    return changed;
}

}  // namespace

namespace {

ImU32 packed(Rgb c, std::uint8_t alpha = 255) { return IM_COL32(c.r, c.g, c.b, alpha); }

bool field_highlighted() { return ImGui::IsItemHovered() || ImGui::IsItemActive(); }

// The accent outline of a hovered or focused single-line field, drawn over
// its frame (ImGui's own frame border has one colour for every state).
void outline_if_highlighted(const ThemePalette& theme) {
    if (!field_highlighted()) return;
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), packed(theme.accent),
                                        ImGui::GetStyle().FrameRounding, 0, 1.0f);
}

// Fill and rest outline of a field for the duration of one widget call.
class FieldColours {
public:
    FieldColours(const ThemePalette& theme, bool filled, bool outlined) {
        ImGui::PushStyleColor(ImGuiCol_FrameBg, filled ? packed(theme.input_bg) : packed(theme.input_bg, 0));
        ImGui::PushStyleColor(ImGuiCol_Border, packed(theme.border));
        ImGui::PushStyleColor(ImGuiCol_BorderShadow, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, outlined ? 1.0f : 0.0f);
    }
    ~FieldColours() {
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(3);
    }
    FieldColours(const FieldColours&) = delete;
    FieldColours& operator=(const FieldColours&) = delete;
};

// A text this long is shown, while its field is not being edited, by
// drawing only the lines in view: ImGui's own field and the stand-in
// mapping read all of the text in every frame, which for hundreds of
// megabytes takes far longer than a frame. Clicking it starts the real
// field, which takes that same click.
constexpr std::size_t kViewOnlyBytes = std::size_t{1} << 20;
// Of a longer line only this much is drawn; the field's width clips it anyway.
constexpr std::size_t kDrawnLineBytes = 4096;

bool draw_text_in_view(const char* id, const std::string& text, ImVec2 size) {
    const ImGuiID field = ImGui::GetID(id);
    if (text.size() <= kViewOnlyBytes || ImGui::GetActiveID() == field) return false;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImRect box(min, {min.x + size.x, min.y + size.y});
    if (ImGui::IsMouseClicked(0) && ImGui::IsMouseHoveringRect(box.Min, box.Max) && ImGui::IsWindowHovered())
        return false;
    ImGui::ItemSize(box);
    if (!ImGui::ItemAdd(box, field)) return true;  // out of view: nothing to draw
    const ImGuiStyle& style = ImGui::GetStyle();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(box.Min, box.Max, ImGui::GetColorU32(ImGuiCol_FrameBg), style.FrameRounding);
    const float line_h = ImGui::GetTextLineHeight();
    const float top = box.Min.y + style.FramePadding.y;
    const float first = std::max(0.0f, std::floor((std::max(draw->GetClipRectMin().y, box.Min.y) - top) / line_h));
    const float last = std::ceil((std::min(draw->GetClipRectMax().y, box.Max.y) - top) / line_h);
    // The lines above the view are skipped, not measured.
    std::size_t at = 0;
    for (float line = 0.0f; line < first && at < text.size(); line += 1.0f) {
        const std::size_t end = text.find('\n', at);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    draw->PushClipRect(box.Min, box.Max, true);
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    for (float line = first; line <= last && at < text.size(); line += 1.0f) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const char* begin = text.data() + at;
        draw->AddText(ImGui::GetFont(), ImGui::GetFontSize(), {box.Min.x + style.FramePadding.x, top + line * line_h},
                      colour, begin, begin + std::min(end - at, kDrawnLineBytes));
        at = end + 1;
    }
    draw->PopClipRect();
    return true;
}

bool single_line(const char* id, std::string& text, const ThemePalette& theme, const char* hint, float width,
                 ImGuiInputTextFlags flags, bool framed) {
    if (width > 0.0f) ImGui::SetNextItemWidth(width);
    bool changed = false;
    {
        FieldColours colours(theme, framed, framed);
        changed = guarded_field(id, text, flags,
                          [&](std::string& buffer, ImGuiInputTextFlags f, ImGuiInputTextCallback cb, void* data) {
                              return hint ? ImGui::InputTextWithHint(id, hint, &buffer, f, cb, data)
                                          : ImGui::InputText(id, &buffer, f, cb, data);
                          });
        remember_active_field_font();
    }
    outline_if_highlighted(theme);
    log_last_item(id);
    return changed;
}

}  // namespace

bool input_text(const char* id, std::string& text, const ThemePalette& theme, const char* hint, float width,
                ImGuiInputTextFlags flags) {
    return single_line(id, text, theme, hint, width, flags, true);
}

bool input_text_frameless(const char* id, std::string& text, const ThemePalette& theme, float width) {
    return single_line(id, text, theme, nullptr, width, 0, false);
}

bool input_text_multiline(const char* id, std::string& text, const ThemePalette& theme, ImVec2 size,
                          const char* hint, ImGuiInputTextFlags flags) {
    bool changed = false;
    {
        FieldColours colours(theme, true, false);
        if (draw_text_in_view(id, text, size)) {
            log_last_item(id);
            return false;
        }
        changed = guarded_field(id, text, flags,
                          [&](std::string& buffer, ImGuiInputTextFlags f, ImGuiInputTextCallback cb, void* data) {
                              return ImGui::InputTextMultiline(id, &buffer, size, f, cb, data);
                          });
        remember_active_field_font();
    }
    log_last_item(id);
    // ImGui 1.86's multi-line field has no hint: drawn here over the empty
    // field, focused or not, as its single-line hint is.
    if (hint != nullptr && text.empty()) {
        const ImGuiStyle& style = ImGui::GetStyle();
        ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->PushClipRect(min, max, true);
        draw->AddText(ImVec2(min.x + style.FramePadding.x, min.y + style.FramePadding.y),
                      ImGui::GetColorU32(ImGuiCol_TextDisabled), hint);
        draw->PopClipRect();
    }
    return changed;
}

ImU32 field_outline(const ThemePalette& theme) {
    return field_highlighted() ? packed(theme.accent) : packed(theme.border);
}

}  // namespace kalvo::ui
