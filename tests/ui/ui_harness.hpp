// Drives real ImGui frames without a window or GPU: a context with a built
// font atlas and a fixed display size, injected mouse and keyboard input,
// and the program's widget log to find widgets by label.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <imgui.h>

#include "ui/widget_log.hpp"

namespace kalvo::test {

class UiHarness {
public:
    explicit UiHarness(ImVec2 display = {1050.0f, 800.0f});
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    // What one frame draws, between NewFrame and Render.
    void set_draw(std::function<void()> draw) { draw_ = std::move(draw); }
    // Runs `n` frames of `dt` seconds each.
    void step(int n = 1, float dt = 1.0f / 60.0f);

    // The log of the last frame drawn.
    const ui::WidgetLog& log() const { return log_; }
    const ui::LoggedWidget* find(std::string_view label, int nth = 0) const { return log_.find(label, nth); }
    const ui::LoggedWidget& require(std::string_view label, int nth = 0) const;  // fails the test if absent

    // Mouse: moves, presses and releases over the widget's centre, one frame
    // each (then one more frame so the effect of the click is drawn).
    void click(std::string_view label, int nth = 0);
    void click_at(ImVec2 pos);
    void double_click_at(ImVec2 pos);
    void move_mouse(ImVec2 pos);
    void mouse_button(int button, bool down);

    // Keyboard. Keys are ImGuiKey_ values (KeyMap is the identity here) or
    // letters as 'A'..'Z'; modifiers are held for the frames in between.
    void type_text(std::string_view utf8);  // characters, one frame
    void press_key(int key, bool ctrl = false, bool shift = false);
    void hold_modifiers(bool ctrl, bool shift);

    ImGuiIO& io() { return ImGui::GetIO(); }

private:
    ImGuiContext* context_ = nullptr;
    std::function<void()> draw_;
    ui::WidgetLog log_;
};

}  // namespace kalvo::test
