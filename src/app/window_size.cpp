// Clamping of the stored window size.
#include "app/window_size.hpp"

#include <cmath>

namespace kalvo {
namespace {

int window_side(float stored, int fallback) {
    if (std::isnan(stored)) return fallback;
    // Clamped as a float first: converting an out-of-range float to int is
    // undefined behaviour.
    const float clamped = std::fmin(std::fmax(stored, 1.0f), static_cast<float>(kMaxWindowSide));
    return static_cast<int>(clamped);
}

}  // namespace

WindowSize initial_window_size(float width, float height) {
    return {window_side(width, 1050), window_side(height, 800)};
}

}  // namespace kalvo
