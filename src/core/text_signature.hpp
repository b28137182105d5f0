// Whether a text changed since it was last looked at, without keeping a
// copy of it: where it lives, its length and a hash of its bytes (all of a
// short text; of a long one its ends and slices spread over it, so the
// check costs the same for a line and for hundreds of megabytes). A change
// in the middle of a long text that keeps its place and length goes
// unnoticed; the editor reports its own edits for that reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kalvo {

struct TextSignature {
    const char* data = nullptr;
    std::size_t size = 0;
    std::uint64_t hash = 0;
    bool valid = false;  // false: never taken, or the text is known to have changed

    static TextSignature of(std::string_view text);
    // Texts up to this many bytes are hashed whole.
    static constexpr std::size_t kWholeHashBytes = 4096;

    friend bool operator==(const TextSignature& a, const TextSignature& b) {
        return a.valid && b.valid && a.data == b.data && a.size == b.size && a.hash == b.hash;
    }
};

}  // namespace kalvo
