// Ties an object to the ImGui context it serves, without globals: the
// object is recorded in a shutdown hook of the context, so drawing code can
// find it from the current context, and the link is cut from whichever side
// goes first (the object's destruction or the context's).
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

namespace kalvo::ui {

class ContextLink {
public:
    ContextLink() = default;
    ~ContextLink() { detach(); }
    ContextLink(const ContextLink&) = delete;
    ContextLink& operator=(const ContextLink&) = delete;

    // Links `object` to the current context under `tag` (once; no-op
    // without a context or when already linked).
    void attach(void* object, ImGuiID tag) {
        ImGuiContext* context = ImGui::GetCurrentContext();
        if (context == nullptr || context_ != nullptr) return;
        ImGuiContextHook hook;
        hook.Type = ImGuiContextHookType_Shutdown;
        hook.Owner = tag;
        hook.UserData = this;
        // The context may be destroyed first: then there is nothing to unhook.
        hook.Callback = [](ImGuiContext*, ImGuiContextHook* h) {
            static_cast<ContextLink*>(h->UserData)->context_ = nullptr;
        };
        object_ = object;
        hook_id_ = ImGui::AddContextHook(context, &hook);
        context_ = context;
    }
    bool attached() const { return context_ != nullptr; }

    // The object linked to the current context under `tag`, or null.
    static void* find(ImGuiID tag) {
        ImGuiContext* context = ImGui::GetCurrentContext();
        if (context == nullptr) return nullptr;
        for (const ImGuiContextHook& hook : context->Hooks)
            if (hook.Owner == tag && hook.Type == ImGuiContextHookType_Shutdown)
                return static_cast<ContextLink*>(hook.UserData)->object_;
        return nullptr;
    }

private:
    void detach() {
        if (context_ != nullptr) ImGui::RemoveContextHook(context_, hook_id_);
        context_ = nullptr;
    }

    ImGuiContext* context_ = nullptr;
    ImGuiID hook_id_ = 0;
    void* object_ = nullptr;
};

}  // namespace kalvo::ui
