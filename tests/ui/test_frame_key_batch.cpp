// Event batching between frames: a key pressed and released before a frame
// is drawn still reaches a frame as pressed, and a click is seen where it
// happened.
#include <gtest/gtest.h>

#include <string>

#include "app/key_batch.hpp"

namespace kalvo {
namespace {

SDL_Event key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event mouse(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    return e;
}

// "v4" key 4 down, "^4" up; "D" left button down, "U" up, "m" pointer motion.
std::string code(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: return "D";
        case SDL_MOUSEBUTTONUP: return "U";
        case SDL_MOUSEMOTION: return "m";
        default: return (e.type == SDL_KEYDOWN ? "v" : "^") + std::to_string(e.key.keysym.scancode);
    }
}

// Feeds the events like the event loop: a batch ends at a held-back release
// (a frame is drawn there); the held-back release opens the next batch.
std::string batches(const std::vector<SDL_Event>& events) {
    KeyBatch batch;
    std::string out = "|";
    batch.begin();
    for (const SDL_Event& e : events) {
        if (!batch.take(e)) {
            out += "|";
            batch.begin();
            out += code(*batch.deferred);
            batch.deferred.reset();
            continue;
        }
        out += code(e);
    }
    return out + "|";
}

TEST(KeyBatch, ReleaseOfAKeyPressedInTheBatchWaitsForAFrame) {
    const SDL_Scancode a = SDL_SCANCODE_A, b = SDL_SCANCODE_B, ret = SDL_SCANCODE_RETURN;
    struct Case { std::vector<SDL_Event> events; std::string want; };
    const Case cases[] = {
        {{key(SDL_KEYDOWN, ret), key(SDL_KEYUP, ret)}, "|v40|^40|"},
        // A release of a key pressed in an earlier batch goes through at once.
        {{key(SDL_KEYUP, a), key(SDL_KEYDOWN, b)}, "|^4v5|"},
        // Two strokes: each press gets its own frame.
        {{key(SDL_KEYDOWN, a), key(SDL_KEYUP, a), key(SDL_KEYDOWN, b), key(SDL_KEYUP, b)}, "|v4|^4v5|^5|"},
        // Held modifier: Ctrl+D released in the same batch still reaches a frame together.
        {{key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL), key(SDL_KEYDOWN, SDL_SCANCODE_D), key(SDL_KEYUP, SDL_SCANCODE_D)},
         "|v224v7|^7|"},
        // Ctrl already held, C pressed, Ctrl let go before C: the frame
        // must still see Ctrl down with C.
        {{key(SDL_KEYDOWN, SDL_SCANCODE_C), key(SDL_KEYUP, SDL_SCANCODE_LCTRL), key(SDL_KEYUP, SDL_SCANCODE_C)},
         "|v6|^224^6|"},
        // The same key struck twice: the second press waits for the frame
        // after the first release, or ImGui would see one long press.
        {{key(SDL_KEYDOWN, a), key(SDL_KEYUP, a), key(SDL_KEYDOWN, a), key(SDL_KEYUP, a)}, "|v4|^4|v4|^4|"},
    };
    for (const Case& c : cases) EXPECT_EQ(batches(c.events), c.want);
}

// Clicks sent faster than the window draws (a busy machine, a synthetic
// click on one button then another): each button change gets a frame, and
// the pointer moves on only after the frame that saw the release there.
TEST(KeyBatch, APointerMotionAfterAButtonChangeWaitsForAFrame) {
    const SDL_Event down = mouse(SDL_MOUSEBUTTONDOWN), up = mouse(SDL_MOUSEBUTTONUP), move = mouse(SDL_MOUSEMOTION);
    struct Case { std::vector<SDL_Event> events; std::string want; };
    const Case cases[] = {
        {{move, down, up}, "|mD|U|"},
        {{move, down, up, move, down, up}, "|mD|U|mD|U|"},
        // A drag: the motion after the press is seen with the button down.
        {{down, move, move, up}, "|D|mmU|"},
        // Keys typed after a click wait for nothing more than before.
        {{down, up, key(SDL_KEYDOWN, SDL_SCANCODE_A)}, "|D|Uv4|"},
    };
    for (const Case& c : cases) EXPECT_EQ(batches(c.events), c.want);
}

}  // namespace
}  // namespace kalvo
