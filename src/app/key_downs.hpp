// Key-downs counted one by one as the window's events bring them. ImGui
// 1.86 sees a key only as "down in this frame", so two key-downs of D
// between two frames (a press and an auto-repeat) would act once; the
// shortcut step reads these counts instead, so each key-down acts once.
#pragma once

#include <array>
#include <cstdint>

namespace kalvo {

class KeyDowns {
public:
    static constexpr int kKeys = 512;  // SDL scancodes and the ImGui key array

    void note(int key) {
        if (key >= 0 && key < kKeys && counts_[key] < UINT8_MAX) ++counts_[key];
    }
    int count(int key) const { return key >= 0 && key < kKeys ? counts_[key] : 0; }
    void clear() { counts_.fill(0); }

private:
    std::array<std::uint8_t, kKeys> counts_{};
};

}  // namespace kalvo
