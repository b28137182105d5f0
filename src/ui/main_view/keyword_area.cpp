// The keyword area's editing, scrolling and drawing. Per frame the work is
// proportional to the visible lines; an edit costs a splice of the text and
// of its line starts (memmove-speed, a few milliseconds at most for
// millions of lines) plus a look at the lines it touches.
#include "ui/main_view/keyword_area.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <imgui_internal.h>

#include "ui/fonts.hpp"
#include "ui/ime.hpp"
#include "ui/main_view/wheel_routing.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/text/glyph_codes.hpp"
#include "ui/text/line_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {
namespace {

constexpr float kWheelLines = 3.0f;             // lines per wheel notch
constexpr std::size_t kUndoSteps = 200;         // the area's own history, newest kept
constexpr std::size_t kUndoBytes = 64u << 20;   // text the history may hold
constexpr float kCaretMargin = 4.0f;            // points kept between the cursor and a side edge

// How one line's characters are drawn: the code point the font draws for
// each character, and its width.
class Shaper {
public:
    Shaper() : font_(ImGui::GetFont()), size_(ImGui::GetFontSize()), library_(FontLibrary::of_current_context()) {
        scale_ = size_ / font_->FontSize;
    }
    ImFont* font() const { return font_; }
    float size() const { return size_; }

    // The code drawn for the character decoded as `d`. Characters the
    // 16-bit font has no place for are drawn through the library's glyph
    // for them, or as U+FFFD; so is a user's own character at a glyph code.
    ImWchar drawn(const text::Decoded& d) const {
        if (!d.valid || d.code == 0) return 0xFFFD;
        if (d.code > 0xFFFF) {
            const ImWchar code = library_ != nullptr ? library_->glyph_code_for(d.code) : 0;
            return code != 0 ? code : 0xFFFD;
        }
        if (text::is_glyph_code(d.code)) return 0xFFFD;
        return static_cast<ImWchar>(d.code);
    }
    float advance(ImWchar c) const { return c == '\r' ? 0.0f : font_->GetCharAdvance(c) * scale_; }

    // Width of `line` up to byte `end`.
    float x_at(std::string_view line, std::size_t end) const {
        float x = 0.0f;
        for (std::size_t at = 0; at < end && at < line.size();) {
            const text::Decoded d = text::decode_utf8(line, at);
            x += advance(drawn(d));
            at += d.size;
        }
        return x;
    }
    // The character boundary of `line` nearest to `x`.
    std::size_t byte_at(std::string_view line, float x) const {
        float left = 0.0f;
        for (std::size_t at = 0; at < line.size();) {
            const text::Decoded d = text::decode_utf8(line, at);
            const float w = advance(drawn(d));
            if (x < left + w * 0.5f) return at;
            left += w;
            at += d.size;
        }
        return line.size();
    }
    // `line` as the font draws it (UTF-8 of the drawn codes), up to the
    // first character that starts right of `max_x`.
    std::string shaped(std::string_view line, float max_x) const {
        std::string out;
        float x = 0.0f;
        for (std::size_t at = 0; at < line.size() && x <= max_x;) {
            const text::Decoded d = text::decode_utf8(line, at);
            const ImWchar c = drawn(d);
            if (c != '\r') text::append_utf8(out, c);
            x += advance(c);
            at += d.size;
        }
        return out;
    }

private:
    ImFont* font_;
    float size_;
    float scale_ = 1.0f;
    const FontLibrary* library_;
};

// The editing context of one call.
class Editor {
public:
    Editor(KeywordAreaModel& model, std::vector<TextEdit>& edits) : m_(model), st_(model.state), edits_(edits) {}

    const std::string& text() const { return m_.text; }
    const std::vector<std::size_t>& starts() const { return m_.counts.line_starts(m_.group); }
    std::size_t lines() const { return starts().size(); }
    std::size_t line_of(std::size_t at) const {
        const auto& s = starts();
        return static_cast<std::size_t>(std::upper_bound(s.begin(), s.end(), at) - s.begin()) - 1;
    }
    std::string_view line(std::size_t i) const {
        const auto& s = starts();
        const std::size_t begin = s[i];
        const std::size_t end = i + 1 < s.size() ? s[i + 1] - 1 : m_.text.size();
        return std::string_view(m_.text).substr(begin, end - begin);
    }
    bool has_selection() const { return st_.caret != st_.anchor; }
    std::size_t sel_lo() const { return std::min(st_.caret, st_.anchor); }
    std::size_t sel_hi() const { return std::max(st_.caret, st_.anchor); }

    // Replaces [from, to) with `inserted`, records it for undo and for the
    // caller, and leaves the cursor after the inserted text.
    void replace(std::size_t from, std::size_t to, std::string inserted, bool typing) {
        if (from == to && inserted.empty()) return;
        AreaUndoStep step{from, m_.text.substr(from, to - from), inserted, typing};
        splice({from, to - from, std::move(inserted)});
        remember(std::move(step));
        st_.caret = st_.anchor = from + step_inserted_size_;
        st_.follow = true;
        st_.goal_x = -1.0f;
    }
    void replace_selection(std::string inserted, bool typing) {
        replace(sel_lo(), sel_hi(), std::move(inserted), typing);
    }

    void undo() {
        if (st_.undo.empty()) return;
        AreaUndoStep step = std::move(st_.undo.back());
        st_.undo.pop_back();
        st_.undo_bytes -= step.erased.size() + step.inserted.size();
        splice({step.at, step.inserted.size(), step.erased});
        st_.caret = st_.anchor = step.at + step.erased.size();
        st_.redo.push_back(std::move(step));
        st_.follow = true;
    }
    void redo() {
        if (st_.redo.empty()) return;
        AreaUndoStep step = std::move(st_.redo.back());
        st_.redo.pop_back();
        splice({step.at, step.erased.size(), step.inserted});
        st_.caret = st_.anchor = step.at + step.inserted.size();
        step.typing = false;
        st_.undo_bytes += step.erased.size() + step.inserted.size();
        st_.undo.push_back(std::move(step));
        st_.follow = true;
    }

private:
    void splice(TextEdit edit) {
        step_inserted_size_ = edit.inserted.size();
        m_.counts.apply(m_.group, m_.text, edit);
        note_group_edit_in_context(m_.group, edit);
        edits_.push_back(std::move(edit));
    }
    void remember(AreaUndoStep step) {
        st_.redo.clear();
        if (step.typing && step.erased.empty() && !st_.undo.empty()) {
            AreaUndoStep& last = st_.undo.back();
            // A line feed ends a step: undo takes back a line at a time.
            const bool new_line = step.inserted.find('\n') != std::string::npos ||
                                  (!last.inserted.empty() && last.inserted.back() == '\n');
            if (last.typing && last.erased.empty() && last.at + last.inserted.size() == step.at && !new_line) {
                last.inserted += step.inserted;
                st_.undo_bytes += step.inserted.size();
                return;
            }
        }
        st_.undo_bytes += step.erased.size() + step.inserted.size();
        st_.undo.push_back(std::move(step));
        while (st_.undo.size() > 1 && (st_.undo.size() > kUndoSteps || st_.undo_bytes > kUndoBytes)) {
            st_.undo_bytes -= st_.undo.front().erased.size() + st_.undo.front().inserted.size();
            st_.undo.erase(st_.undo.begin());
        }
    }

    KeywordAreaModel& m_;
    KeywordAreaState& st_;
    std::vector<TextEdit>& edits_;
    std::size_t step_inserted_size_ = 0;
};

bool pressed(ImGuiKey_ key) { return ImGui::IsKeyPressedMap(key, true); }

// Typed characters of this frame the area takes, as UTF-8: what the
// toolkit's field would take (no control characters but the line feed, no private-use
// characters from the keyboard), then committed input-method text above
// U+FFFF.
std::string typed_text(ImGuiIO& io) {
    std::string typed;
    for (ImWchar c : io.InputQueueCharacters) {
        if ((c < 0x20 && c != '\n') || c == 0x7F || (c >= 0xE000 && c <= 0xF8FF)) continue;
        text::append_utf8(typed, c);
    }
    if (ImeComposition* ime = ImeComposition::of_current_context()) typed += ime->take_typed();
    return typed;
}

// What the clipboard holds, with carriage returns dropped (a list copied
// on Windows ends its lines with CR LF) and everything else as it is.
std::string pasted_text() {
    const char* clip = ImGui::GetClipboardText();
    std::string pasted = clip != nullptr ? clip : "";
    pasted.erase(std::remove(pasted.begin(), pasted.end(), '\r'), pasted.end());
    return pasted;
}

void activate(ImGuiID id, ImGuiWindow* window) {
    ImGuiContext& g = *GImGui;
    ImGui::SetActiveID(id, window);
    ImGui::SetFocusID(id, window);
    ImGui::FocusWindow(window);
    g.ActiveIdUsingNavDirMask |= (1 << ImGuiDir_Left) | (1 << ImGuiDir_Right) | (1 << ImGuiDir_Up) | (1 << ImGuiDir_Down);
    g.ActiveIdUsingNavInputMask |= (1 << ImGuiNavInput_Cancel);
    g.ActiveIdUsingKeyInputMask |= (static_cast<ImU64>(1) << ImGuiKey_Home) | (static_cast<ImU64>(1) << ImGuiKey_End) |
                                   (static_cast<ImU64>(1) << ImGuiKey_PageUp) |
                                   (static_cast<ImU64>(1) << ImGuiKey_PageDown);
}

std::uint64_t moved(std::uint64_t line, std::int64_t delta, std::uint64_t max) {
    if (delta < 0) {
        const auto back = static_cast<std::uint64_t>(-delta);
        return line > back ? line - back : 0;
    }
    return std::min(max, line + static_cast<std::uint64_t>(delta));
}

// The keys of one frame while the area has the keyboard.
void handle_keys(Editor& ed, KeywordAreaState& st, const Shaper& shaper, std::size_t rows) {
    ImGuiIO& io = ImGui::GetIO();
    const bool shift = io.KeyShift;
    const bool ctrl_only = io.KeyMods == ImGuiKeyModFlags_Ctrl;
    const bool shift_only = io.KeyMods == ImGuiKeyModFlags_Shift;
    const bool ctrl_shift = io.KeyMods == (ImGuiKeyModFlags_Ctrl | ImGuiKeyModFlags_Shift);
    const std::string& text = ed.text();
    auto move_to = [&](std::size_t at) {
        st.caret = at;
        if (!shift) st.anchor = at;
        st.follow = true;
    };
    // Up and Down keep aiming at the column they started from.
    auto vertical = [&](std::int64_t delta) {
        const std::size_t line = ed.line_of(st.caret);
        if (st.goal_x < 0.0f) st.goal_x = shaper.x_at(ed.line(line), st.caret - ed.starts()[line]);
        const float goal = st.goal_x;
        if (delta < 0 && line == 0) return move_to(0);
        if (delta > 0 && line + 1 >= ed.lines()) return move_to(text.size());
        const auto target = static_cast<std::size_t>(moved(line, delta, ed.lines() - 1));
        move_to(ed.starts()[target] + shaper.byte_at(ed.line(target), goal));
        st.goal_x = goal;
    };
    const bool vertical_key = pressed(ImGuiKey_UpArrow) || pressed(ImGuiKey_DownArrow) || pressed(ImGuiKey_PageUp) ||
                              pressed(ImGuiKey_PageDown);
    if (!vertical_key) st.goal_x = -1.0f;

    if (pressed(ImGuiKey_LeftArrow)) {
        if (ed.has_selection() && !shift) move_to(ed.sel_lo());
        else move_to(io.KeyCtrl ? text::previous_word(text, st.caret) : text::previous_char(text, st.caret));
    } else if (pressed(ImGuiKey_RightArrow)) {
        if (ed.has_selection() && !shift) move_to(ed.sel_hi());
        else move_to(io.KeyCtrl ? text::next_word(text, st.caret) : text::next_char(text, st.caret));
    } else if (pressed(ImGuiKey_UpArrow)) {
        if (io.KeyCtrl) st.first_line = moved(st.first_line, -1, ed.lines());
        else vertical(-1);
    } else if (pressed(ImGuiKey_DownArrow)) {
        if (io.KeyCtrl) st.first_line = moved(st.first_line, 1, ed.lines());
        else vertical(1);
    } else if (pressed(ImGuiKey_PageUp)) {
        st.first_line = moved(st.first_line, -static_cast<std::int64_t>(rows), ed.lines());
        vertical(-static_cast<std::int64_t>(rows));
    } else if (pressed(ImGuiKey_PageDown)) {
        st.first_line = moved(st.first_line, static_cast<std::int64_t>(rows), ed.lines());
        vertical(static_cast<std::int64_t>(rows));
    } else if (pressed(ImGuiKey_Home)) {
        move_to(io.KeyCtrl ? 0 : ed.starts()[ed.line_of(st.caret)]);
    } else if (pressed(ImGuiKey_End)) {
        const std::size_t line = ed.line_of(st.caret);
        move_to(io.KeyCtrl ? text.size() : ed.starts()[line] + ed.line(line).size());
    } else if (pressed(ImGuiKey_Delete) && shift_only) {
        if (ed.has_selection()) {
            ImGui::SetClipboardText(text.substr(ed.sel_lo(), ed.sel_hi() - ed.sel_lo()).c_str());
            ed.replace_selection("", false);
        }
    } else if (pressed(ImGuiKey_Delete)) {
        if (ed.has_selection()) ed.replace_selection("", false);
        else ed.replace(st.caret, io.KeyCtrl ? text::next_word(text, st.caret) : text::next_char(text, st.caret), "", false);
    } else if (pressed(ImGuiKey_Backspace)) {
        if (ed.has_selection()) ed.replace_selection("", false);
        else ed.replace(io.KeyCtrl ? text::previous_word(text, st.caret) : text::previous_char(text, st.caret), st.caret, "", false);
    } else if (pressed(ImGuiKey_Enter) || pressed(ImGuiKey_KeyPadEnter)) {
        // Ctrl+Enter belongs to the run shortcut: it leaves the field.
        if (io.KeyCtrl) ImGui::ClearActiveID();
        else ed.replace_selection("\n", true);
    } else if (pressed(ImGuiKey_Escape)) {
        st.leaving = true;
    } else if (ctrl_only && pressed(ImGuiKey_A)) {
        st.anchor = 0;
        st.caret = text.size();
    } else if ((ctrl_only && pressed(ImGuiKey_C)) || (ctrl_only && pressed(ImGuiKey_Insert))) {
        if (ed.has_selection()) ImGui::SetClipboardText(text.substr(ed.sel_lo(), ed.sel_hi() - ed.sel_lo()).c_str());
    } else if (ctrl_only && pressed(ImGuiKey_X)) {
        if (ed.has_selection()) {
            ImGui::SetClipboardText(text.substr(ed.sel_lo(), ed.sel_hi() - ed.sel_lo()).c_str());
            ed.replace_selection("", false);
        }
    } else if ((ctrl_only && pressed(ImGuiKey_V)) || (shift_only && pressed(ImGuiKey_Insert))) {
        ed.replace_selection(pasted_text(), false);
    } else if (ctrl_only && pressed(ImGuiKey_Z)) {
        ed.undo();
    } else if ((ctrl_only && pressed(ImGuiKey_Y)) || (ctrl_shift && pressed(ImGuiKey_Z))) {
        ed.redo();
    }
}

// Keeps the cursor's line in the rows shown and its x inside the width.
void follow_caret(Editor& ed, KeywordAreaState& st, const Shaper& shaper, std::size_t rows, float width) {
    const std::size_t line = ed.line_of(st.caret);
    if (line < st.first_line) st.first_line = line;
    if (line >= st.first_line + rows) st.first_line = line + 1 - rows;
    const float x = shaper.x_at(ed.line(line), st.caret - ed.starts()[line]);
    if (x - st.scroll_x > width - kCaretMargin) st.scroll_x = x - width * 0.75f;
    if (x < st.scroll_x + kCaretMargin) st.scroll_x = std::max(0.0f, x - width * 0.25f);
    st.follow = false;
}

void draw_lines(const Editor& ed, const KeywordAreaState& st, const Shaper& shaper, const ImRect& text_rect,
                std::size_t rows, bool active) {
    ImGuiContext& g = *GImGui;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float line_h = ImGui::GetTextLineHeight();
    const ImU32 text_colour = ImGui::GetColorU32(ImGuiCol_Text);
    const ImU32 selection_colour = ImGui::GetColorU32(ImGuiCol_TextSelectedBg);
    const std::size_t end = std::min<std::size_t>(ed.lines(), st.first_line + rows + 1);
    const float left = text_rect.Min.x - st.scroll_x;
    const float width = text_rect.GetWidth();
    for (std::size_t i = st.first_line; i < end; ++i) {
        const float y = text_rect.Min.y + static_cast<float>(i - st.first_line) * line_h;
        const std::string_view line = ed.line(i);
        const std::size_t begin = ed.starts()[i];
        if (ed.has_selection() && ed.sel_lo() <= begin + line.size() && ed.sel_hi() > begin) {
            const float x0 = shaper.x_at(line, ed.sel_lo() > begin ? ed.sel_lo() - begin : 0);
            float x1 = shaper.x_at(line, std::min(ed.sel_hi() - begin, line.size()));
            if (ed.sel_hi() > begin + line.size()) x1 += shaper.size() * 0.5f;  // the line feed
            dl->AddRectFilled({left + x0, y}, {left + x1, y + line_h}, selection_colour);
        }
        const std::string shown = shaper.shaped(line, st.scroll_x + width);
        dl->AddText(shaper.font(), shaper.size(), {left, y}, text_colour, shown.data(), shown.data() + shown.size());
    }
    if (!active) return;
    const std::size_t line = ed.line_of(st.caret);
    if (line < st.first_line || line > st.first_line + rows) return;
    const float x = left + shaper.x_at(ed.line(line), st.caret - ed.starts()[line]);
    const float y = text_rect.Min.y + static_cast<float>(line - st.first_line) * line_h;
    dl->AddLine({x, y + 0.5f}, {x, y + line_h - 1.5f}, text_colour);
    // The input method's window and pre-edit go to the cursor (ImeComposition).
    g.PlatformImePos = ImVec2(x - 1.0f, y);
}

}  // namespace

float keyword_area_row_height() { return ImGui::GetTextLineHeight(); }

std::vector<TextEdit> draw_keyword_area(const char* id_str, KeywordAreaModel model, const ThemePalette& theme,
                                        ImVec2 size, const char* hint) {
    std::vector<TextEdit> edits;
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGuiIO& io = g.IO;
    const ImGuiStyle& style = g.Style;
    KeywordAreaState& st = model.state;
    std::string& text = model.text;
    const ImGuiID id = window->GetID(id_str);

    // Offsets made for a text that has since been replaced (a load, a
    // reset, a drop) are moved onto character boundaries of the new one,
    // and the history of the old one goes.
    if (st.generation != model.counts.generation(model.group)) {
        st.generation = model.counts.generation(model.group);
        st.undo.clear();
        st.redo.clear();
        st.undo_bytes = 0;
    }
    st.caret = text::char_start(text, std::min(st.caret, text.size()));
    st.anchor = text::char_start(text, std::min(st.anchor, text.size()));

    const ImVec2 pos = window->DC.CursorPos;
    const ImRect frame(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    ImGui::ItemSize(frame, style.FramePadding.y);
    log_widget(id_str, frame.Min, frame.Max);
    if (!ImGui::ItemAdd(frame, id, nullptr, ImGuiItemFlags_Inputable)) return edits;
    const bool tabbed = (g.LastItemData.StatusFlags & ImGuiItemStatusFlags_FocusedByTabbing) != 0 ||
                        g.NavActivateInputId == id;
    const ImGuiLastItemData item = g.LastItemData;

    const float line_h = ImGui::GetTextLineHeight();
    const ImVec2 pad = style.FramePadding;
    Editor ed(model, edits);
    const auto rows = static_cast<std::size_t>(std::max(1.0f, std::floor((size.y - 2.0f * pad.y) / line_h)));
    const bool scrollable = ed.lines() > rows;
    const float bar_w = scrollable ? style.ScrollbarSize : 0.0f;
    const ImRect hit_rect(frame.Min, ImVec2(frame.Max.x - bar_w, frame.Max.y));
    const ImRect text_rect(ImVec2(frame.Min.x + pad.x, frame.Min.y + pad.y),
                           ImVec2(std::max(frame.Min.x + pad.x, frame.Max.x - bar_w - pad.x), frame.Max.y - pad.y));
    auto max_first = [&] { return ed.lines() > rows ? ed.lines() - rows : 0; };

    const bool hovered = ImGui::ItemHoverable(hit_rect, id);
    if (hovered) g.MouseCursor = ImGuiMouseCursor_TextInput;
    const bool clicked = hovered && io.MouseClicked[0];
    if (g.ActiveId != id && (clicked || tabbed)) {
        activate(id, window);
        st.leaving = false;
    }
    bool active = g.ActiveId == id;
    if (active && (st.leaving || (io.MouseClicked[0] && !clicked))) {
        // Escape (pressed in the last frame, so that nothing else took it
        // for itself meanwhile) or a click elsewhere: the text stays.
        ImGui::ClearActiveID();
        active = false;
    }
    st.leaving = false;
    if (!active) st.dragging = false;

    ImGui::PushStyleColor(ImGuiCol_FrameBg, colour(theme.input_bg));
    remember_active_field_font();
    ImGui::PopStyleColor();

    Shaper shaper;
    auto hit = [&](ImVec2 p) {
        const float rel = std::max(0.0f, p.y - text_rect.Min.y);
        const auto line = static_cast<std::size_t>(
            std::min<std::uint64_t>(st.first_line + static_cast<std::uint64_t>(rel / line_h), ed.lines() - 1));
        return ed.starts()[line] + shaper.byte_at(ed.line(line), p.x - text_rect.Min.x + st.scroll_x);
    };

    if (active) {
        g.ActiveIdAllowOverlap = !io.MouseDown[0];
        g.WantTextInputNextFrame = 1;
        if (clicked) {
            const std::size_t at = hit(io.MousePos);
            if (io.MouseClickedCount[0] >= 2 && !io.KeyShift) {
                // Double-click: the word under the pointer.
                std::size_t b = at, e = at;
                while (b > 0 && text::is_word_byte(static_cast<unsigned char>(text[b - 1]))) --b;
                while (e < text.size() && text::is_word_byte(static_cast<unsigned char>(text[e]))) ++e;
                st.anchor = b;
                st.caret = e;
            } else {
                st.caret = at;
                if (!io.KeyShift) st.anchor = at;
            }
            st.dragging = true;
            st.goal_x = -1.0f;
        } else if (st.dragging && io.MouseDown[0]) {
            // Dragging past an edge scrolls, faster the further out the mouse is.
            if (io.MousePos.y < text_rect.Min.y)
                st.first_line = moved(st.first_line, -1 - static_cast<std::int64_t>((text_rect.Min.y - io.MousePos.y) / line_h), max_first());
            else if (io.MousePos.y >= text_rect.Max.y)
                st.first_line = moved(st.first_line, 1 + static_cast<std::int64_t>((io.MousePos.y - text_rect.Max.y) / line_h), max_first());
            st.caret = hit(ImVec2(io.MousePos.x, std::clamp(io.MousePos.y, text_rect.Min.y, text_rect.Max.y - 1.0f)));
            st.follow = true;
        }
        if (!io.MouseDown[0]) st.dragging = false;

        // Characters are taken even in the frame that activated the area,
        // as the toolkit's field takes them; Ctrl held means a shortcut.
        if (!(io.KeyCtrl && !io.KeyAlt)) {
            std::string typed = typed_text(io);
            if (!typed.empty()) ed.replace_selection(std::move(typed), true);
        }
        io.InputQueueCharacters.resize(0);
        if (!g.ActiveIdIsJustActivated) handle_keys(ed, st, shaper, rows);
    }

    if (const float wheel = routed_wheel(id); wheel != 0.0f)
        st.first_line = moved(st.first_line, static_cast<std::int64_t>(std::lround(-wheel * kWheelLines)), max_first());
    if (st.follow) follow_caret(ed, st, shaper, rows, text_rect.GetWidth());
    st.first_line = std::min<std::uint64_t>(st.first_line, max_first());

    // The fill goes first: the scroll bar and the text are drawn over it.
    ImGui::GetWindowDrawList()->AddRectFilled(frame.Min, frame.Max, colour(theme.input_bg), style.FrameRounding);
    if (ed.lines() > rows) {
        const ImRect bar_rect(ImVec2(frame.Max.x - style.ScrollbarSize, frame.Min.y), frame.Max);
        ImS64 scroll = static_cast<ImS64>(st.first_line);
        ImGui::PushID(id_str);
        const ImGuiID bar_id = ImGui::GetID("scrollbar");
        ImGui::PopID();
        ImGui::ScrollbarEx(bar_rect, bar_id, ImGuiAxis_Y, &scroll, static_cast<ImS64>(rows),
                           static_cast<ImS64>(ed.lines()), ImDrawFlags_RoundCornersRight);
        st.first_line = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max<ImS64>(0, scroll)), max_first());
    }
    offer_wheel(id, frame, st.first_line > 0, st.first_line < max_first());

    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->PushClipRect(hit_rect.Min, hit_rect.Max, true);
    draw_lines(ed, st, shaper, text_rect, rows, active);
    if (hint != nullptr && text.empty())
        dl->AddText(ImVec2(text_rect.Min.x, text_rect.Min.y), ImGui::GetColorU32(ImGuiCol_TextDisabled), hint);
    dl->PopClipRect();

    // The outline the caller draws asks ImGui about the last item: this area,
    // not its scroll bar.
    g.LastItemData = item;
    return edits;
}

}  // namespace kalvo::ui
