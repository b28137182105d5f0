// Event batching between frames: a key pressed and released before a frame
// is drawn still reaches a frame as pressed.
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
            out += batch.deferred->type == SDL_KEYDOWN ? 'v' : '^';
            out += std::to_string(batch.deferred->key.keysym.scancode);
            batch.deferred.reset();
            continue;
        }
        out += e.type == SDL_KEYDOWN ? 'v' : '^';
        out += std::to_string(e.key.keysym.scancode);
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

}  // namespace
}  // namespace kalvo
