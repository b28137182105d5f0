// The harness itself: a button drawn through the widget log can be clicked.
#include <gtest/gtest.h>

#include "ui_harness.hpp"

namespace kalvo::test {

TEST(UiHarness, ClicksALoggedButton) {
    UiHarness ui;
    int clicks = 0;
    ui.set_draw([&] {
        ImGui::Begin("w");
        if (ImGui::Button("press")) ++clicks;
        ui::log_last_item("press");
        ImGui::End();
    });
    ui.step();
    ui.click("press");
    EXPECT_EQ(clicks, 1);
}

}  // namespace kalvo::test
