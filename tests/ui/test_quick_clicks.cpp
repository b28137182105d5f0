// Clicks that arrive faster than frames: every press and release reaches
// ImGui in a frame of its own, so no click of a quick series is lost, a
// double click is seen as one, and a click counts where it was made.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include <imgui.h>

#include "app/key_batch.hpp"
#include "app/mouse_buttons.hpp"
#include "ui_harness.hpp"

namespace kalvo::test {
namespace {

SDL_Event button(Uint32 type, ImVec2 at, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
    return e;
}

// The window's event loop over a queue that already holds every event:
// each batch is handed on, then one frame is drawn.
void drain(UiHarness& ui, std::deque<SDL_Event> queue) {
    KeyBatch batch;
    MouseButtons mouse;
    while (!queue.empty() || batch.deferred) {
        batch.begin();
        if (batch.deferred) {
            mouse.handle(*batch.deferred);
            batch.deferred.reset();
        }
        while (!batch.deferred && !queue.empty()) {
            const SDL_Event e = queue.front();
            queue.pop_front();
            if (batch.take(e)) mouse.handle(e);
        }
        mouse.apply(ui.io());
        ui.step();
    }
    mouse.apply(ui.io());
    ui.step();
}

struct QuickClicks : ::testing::Test {
    QuickClicks() {
        ui.set_draw([this] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(300, 200));
            ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
            if (ImGui::Button("count", ImVec2(100, 40))) ++clicks;
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0)) ++double_clicks;
            centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) * 0.5f,
                            (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) * 0.5f);
            ImGui::End();
        });
        ui.step(2);
        ui.move_mouse(centre);
    }
    UiHarness ui;
    ImVec2 centre;
    int clicks = 0;
    int double_clicks = 0;
};

TEST_F(QuickClicks, TwentyClicksQueuedBetweenTwoFramesAllCount) {
    std::deque<SDL_Event> queue;
    for (int i = 0; i < 20; ++i) {
        queue.push_back(button(SDL_MOUSEBUTTONDOWN, centre));
        queue.push_back(button(SDL_MOUSEBUTTONUP, centre));
    }
    drain(ui, queue);
    EXPECT_EQ(clicks, 20);
}

TEST_F(QuickClicks, ADoubleClickIsTwoClicksAndOneDoubleClick) {
    drain(ui, {button(SDL_MOUSEBUTTONDOWN, centre), button(SDL_MOUSEBUTTONUP, centre),
               button(SDL_MOUSEBUTTONDOWN, centre), button(SDL_MOUSEBUTTONUP, centre)});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(double_clicks, 1);
}

TEST_F(QuickClicks, APointerThatMovesOnBeforeTheNextFrameKeepsTheClick) {
    // A click, then the pointer already on its way to the next target when
    // the window gets to its events (a busy machine, a scripted session).
    SDL_Event away{};
    away.type = SDL_MOUSEMOTION;
    away.motion.x = 250;
    away.motion.y = 150;
    drain(ui, {button(SDL_MOUSEBUTTONDOWN, centre), button(SDL_MOUSEBUTTONUP, centre), away});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.io().MousePos.x, 250.0f) << "the motion still arrives, a frame later";
}

TEST_F(QuickClicks, OtherButtonsDoNotHoldTheLeftOneBack) {
    // Right press and left click in one batch: the left release waits, the
    // right one (a different button) does not split the batch.
    drain(ui, {button(SDL_MOUSEBUTTONDOWN, centre, SDL_BUTTON_RIGHT), button(SDL_MOUSEBUTTONDOWN, centre),
               button(SDL_MOUSEBUTTONUP, centre, SDL_BUTTON_RIGHT), button(SDL_MOUSEBUTTONUP, centre)});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ui.io().MouseDown[0]);
    EXPECT_FALSE(ui.io().MouseDown[1]);
}

}  // namespace
}  // namespace kalvo::test
