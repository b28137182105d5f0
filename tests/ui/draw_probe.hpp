// Test helpers for the card tests: a window covering the display to draw a
// card into, and a look at the colours the last frame actually painted.
#pragma once

#include <algorithm>

#include <imgui.h>

namespace kalvo::test {

// Begins a borderless window filling the display; pair with ImGui::End().
inline void begin_full_window(const char* name = "card") {
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
}

// Bounding box of every vertex of colour `col` the last rendered frame drew.
struct VertexBox {
    int count = 0;
    ImVec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    bool contains(ImVec2 p) const { return count > 0 && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Vertices of colour `col` inside [lo, hi] (the whole display by default).
inline VertexBox painted(ImU32 col, ImVec2 lo = {-1e9f, -1e9f}, ImVec2 hi = {1e9f, 1e9f}) {
    VertexBox box;
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) return box;
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (v.col != col || v.pos.x < lo.x || v.pos.y < lo.y || v.pos.x > hi.x || v.pos.y > hi.y) continue;
            ++box.count;
            box.min = {std::min(box.min.x, v.pos.x), std::min(box.min.y, v.pos.y)};
            box.max = {std::max(box.max.x, v.pos.x), std::max(box.max.y, v.pos.y)};
        }
    return box;
}

}  // namespace kalvo::test
