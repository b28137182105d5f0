// Wheel routing through a hook that runs at the start of ImGui's NewFrame,
// before ImGui applies the wheel to the window under the pointer. What an
// area offered in the last frame lives in its window's state storage; the
// hook, one per area, finds that window through its user data (ImGui
// keeps windows for the context's whole life).
#include "ui/main_view/wheel_routing.hpp"

namespace kalvo::ui {

namespace {

struct Keys {
    ImGuiID frame, min_x, min_y, max_x, max_y, up, down, taken;
};

Keys keys_for(ImGuiID area) {
    auto key = [area](const char* what) { return ImHashStr(what, 0, area); };
    return {key("wheel.frame"), key("wheel.min_x"), key("wheel.min_y"), key("wheel.max_x"),
            key("wheel.max_y"), key("wheel.up"),    key("wheel.down"),  key("wheel.taken")};
}

// The window the pointer would hover, as ImGui finds it at the start of a
// frame: the front-most shown window that takes mouse input and holds `p`.
ImGuiWindow* front_window_at(const ImGuiContext& g, ImVec2 p) {
    for (int i = g.Windows.Size - 1; i >= 0; --i) {
        ImGuiWindow* w = g.Windows[i];
        if (!w->Active || w->Hidden || (w->Flags & ImGuiWindowFlags_NoMouseInputs) != 0) continue;
        if (w->OuterRectClipped.Contains(p)) return w;
    }
    return nullptr;
}

void route(ImGuiContext* context, ImGuiContextHook* hook) {
    ImGuiContext& g = *context;
    auto* window = static_cast<ImGuiWindow*>(hook->UserData);
    ImGuiStorage& storage = window->StateStorage;
    const Keys k = keys_for(hook->Owner);
    storage.SetFloat(k.taken, 0.0f);
    const float wheel = g.IO.MouseWheel;
    // NewFrame has not yet counted this frame: FrameCount is the last one's.
    if (wheel == 0.0f || storage.GetInt(k.frame, -1) != g.FrameCount) return;
    const ImRect rect(storage.GetFloat(k.min_x), storage.GetFloat(k.min_y), storage.GetFloat(k.max_x),
                      storage.GetFloat(k.max_y));
    if (!rect.Contains(g.IO.MousePos) || front_window_at(g, g.IO.MousePos) != window) return;
    if (!storage.GetBool(wheel > 0.0f ? k.up : k.down)) return;
    storage.SetFloat(k.taken, wheel);
    g.IO.MouseWheel = 0.0f;
}

void ensure_hook(ImGuiContext& g, ImGuiID area, ImGuiWindow* window) {
    for (ImGuiContextHook& hook : g.Hooks) {
        if (hook.Type == ImGuiContextHookType_NewFramePre && hook.Owner == area && hook.Callback == route) {
            hook.UserData = window;
            return;
        }
    }
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_NewFramePre;
    hook.Owner = area;
    hook.UserData = window;
    hook.Callback = route;
    ImGui::AddContextHook(&g, &hook);
}

}  // namespace

float routed_wheel(ImGuiID area) {
    return ImGui::GetCurrentWindow()->StateStorage.GetFloat(keys_for(area).taken);
}

void offer_wheel(ImGuiID area, const ImRect& rect, bool can_scroll_up, bool can_scroll_down) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ensure_hook(g, area, window);
    ImRect visible = rect;
    visible.ClipWithFull(window->ClipRect);
    const Keys k = keys_for(area);
    ImGuiStorage& storage = window->StateStorage;
    storage.SetInt(k.frame, g.FrameCount);
    storage.SetFloat(k.min_x, visible.Min.x);
    storage.SetFloat(k.min_y, visible.Min.y);
    storage.SetFloat(k.max_x, visible.Max.x);
    storage.SetFloat(k.max_y, visible.Max.y);
    storage.SetBool(k.up, can_scroll_up);
    storage.SetBool(k.down, can_scroll_down);
}

}  // namespace kalvo::ui
