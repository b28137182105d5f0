// Headless ImGui frames for UI tests.
#include "ui_harness.hpp"

#include <gtest/gtest.h>

namespace kalvo::test {

// Sets up a private ImGui context that can run frames with no renderer, then feeds it input by
// writing to the io and stepping. Every input helper except hold_modifiers runs at least one frame
// itself, so its effect is in the log on return. Labels are looked up in the log of the last
// frame, so a step must come before the first click or require.
UiHarness::UiHarness(ImVec2 display) {
    context_ = ImGui::CreateContext();
    // ImGui keeps another context current if there was one: two harnesses
    // side by side each set up their own.
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = display;
    // The io keeps a raw pointer to log_, so the harness must stay where it was built.
    io.UserData = &log_;
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Fetching the pixels builds the atlas, which NewFrame needs; the pixels themselves are not
    // used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
}

UiHarness::~UiHarness() { ImGui::DestroyContext(context_); }

void UiHarness::step(int n, float dt) {
    ImGui::SetCurrentContext(context_);
    for (int i = 0; i < n; ++i) {
        io().DeltaTime = dt;
        log_.clear();
        ImGui::NewFrame();
        if (draw_) draw_();
        ImGui::Render();
        // Characters are consumed by the frame that saw them.
        io().InputQueueCharacters.resize(0);
    }
}

const ui::LoggedWidget& UiHarness::require(std::string_view label, int nth) const {
    const ui::LoggedWidget* w = log_.find(label, nth);
    if (w == nullptr) {
        ADD_FAILURE() << "no widget labelled '" << label << "' (#" << nth << ") in the last frame";
        // Static, so the returned reference stays valid; ADD_FAILURE does not stop the test, and
        // the caller goes on with this empty widget.
        static const ui::LoggedWidget none{};
        return none;
    }
    return *w;
}

void UiHarness::move_mouse(ImVec2 pos) {
    io().MousePos = pos;
    step();
}

void UiHarness::mouse_button(int button, bool down) {
    io().MouseDown[button] = down;
    step();
}

void UiHarness::click_at(ImVec2 pos) {
    move_mouse(pos);
    mouse_button(0, true);
    mouse_button(0, false);
    step();
}

// The second press comes two frames after the first, about 33 ms at the default dt, well within
// ImGui's default double-click time of 0.3 s.
void UiHarness::double_click_at(ImVec2 pos) {
    move_mouse(pos);
    mouse_button(0, true);
    mouse_button(0, false);
    mouse_button(0, true);
    mouse_button(0, false);
    step();
}

void UiHarness::click(std::string_view label, int nth) {
    const ui::LoggedWidget* w = log_.find(label, nth);
    if (w == nullptr) {
        ADD_FAILURE() << "cannot click '" << label << "': not drawn in the last frame";
        return;
    }
    click_at(w->center());
}

void UiHarness::type_text(std::string_view utf8) {
    io().AddInputCharactersUTF8(std::string(utf8).c_str());
    step();
}

void UiHarness::hold_modifiers(bool ctrl, bool shift) {
    io().KeyCtrl = ctrl;
    io().KeyShift = shift;
}

void UiHarness::press_key(int key, bool ctrl, bool shift) {
    hold_modifiers(ctrl, shift);
    io().KeysDown[key] = true;
    step();
    // The modifiers stay held through the release frame and are cleared only afterwards.
    io().KeysDown[key] = false;
    step();
    hold_modifiers(false, false);
}

}  // namespace kalvo::test
