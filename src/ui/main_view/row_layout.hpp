// Placement of one horizontal row of widgets whose heights differ (labels of
// several font sizes next to framed buttons and fields), so that every item
// is vertically centred on the row. Widths and heights are measured before
// drawing; ImGui cannot move an item once it has been submitted.
#pragma once

#include <algorithm>
#include <string_view>

#include <imgui.h>

#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"

namespace kalvo::ui {

// Size of a button showing `text` at `size` points with the style's frame padding.
inline ImVec2 button_size(std::string_view text, float size) {
    const ImVec2 pad = ImGui::GetStyle().FramePadding;
    ImVec2 t = text_size(text, size);
    return {t.x + 2.0f * pad.x, t.y + 2.0f * pad.y};
}

// Height of a text field or drag field in the body font.
inline float field_height() { return ImGui::GetFrameHeight(); }

// Places items left to right on one line of `height` points starting at the
// current cursor; `finish` moves the cursor below the line.
class MeasuredRow {
public:
    explicit MeasuredRow(float height)
        : origin_(ImGui::GetCursorScreenPos()), x_(origin_.x), height_(height) {}

    // Puts the cursor where an item of `item_height` starts, centred, after
    // the style's item spacing plus `extra_gap` points from the previous item.
    void place(float item_width, float item_height, float extra_gap = 0.0f) {
        if (placed_ > 0) x_ += ImGui::GetStyle().ItemSpacing.x + extra_gap;
        ImGui::SetCursorScreenPos({x_, origin_.y + std::max(0.0f, (height_ - item_height) * 0.5f)});
        x_ += item_width;
        ++placed_;
    }
    // Puts the cursor at `left` (right-aligned content), centred vertically.
    void place_at(float left, float item_height) {
        ImGui::SetCursorScreenPos({left, origin_.y + std::max(0.0f, (height_ - item_height) * 0.5f)});
        ++placed_;
    }
    float x() const { return x_; }
    float top() const { return origin_.y; }
    float height() const { return height_; }

    // Reserves the line in the window's layout so the next item goes below it.
    void finish(float width) {
        ImGui::SetCursorScreenPos(origin_);
        ImGui::Dummy({std::max(width, x_ - origin_.x), height_});
    }

private:
    ImVec2 origin_;
    float x_;
    float height_;
    int placed_ = 0;
};

}  // namespace kalvo::ui
