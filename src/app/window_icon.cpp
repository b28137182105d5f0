// Window icon pixels: distance |x-16| + |y-16| from the centre pixel decides
// coverage; opaque up to 12.5, fading to nothing at 14.
#include "app/window_icon.hpp"

#include <algorithm>
#include <cmath>

namespace kalvo {

IconPixels build_window_icon() {
    IconPixels px{};
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const float d = static_cast<float>(std::abs(x - 16) + std::abs(y - 16));
            if (d > 14.0f) continue;
            const std::size_t at = (static_cast<std::size_t>(y) * kIconSize + static_cast<std::size_t>(x)) * 4;
            px[at + 0] = 79;
            px[at + 1] = 142;
            px[at + 2] = 247;
            float alpha = 255.0f;
            if (d > 12.5f) alpha = std::clamp(std::trunc((14.0f - d) / 1.5f * 255.0f), 0.0f, 255.0f);
            px[at + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return px;
}

}  // namespace kalvo
