/*
 * Hashes texts with XXH3, in one call or streamed; both ways agree on equal bytes, so a
 * text_hash() result can serve as a later head_hash.
 */
#include "core/text_hash.hpp"

#include <xxhash.h>

namespace kalvo {

std::uint64_t text_hash(std::string_view text) { return XXH3_64bits(text.data(), text.size()); }

std::optional<std::uint64_t> hash_after_head(std::string_view text, std::size_t kept, std::uint64_t head_hash) {
    if (kept > text.size()) return std::nullopt;
    XXH3_state_t* state = XXH3_createState();
    if (state == nullptr) return std::nullopt;
    XXH3_64bits_reset(state);
    XXH3_64bits_update(state, text.data(), kept);
    std::optional<std::uint64_t> hash;
    if (XXH3_64bits_digest(state) == head_hash) {
        // A digest leaves the state unchanged, so hashing continues from the head; with kept ==
        // text.size() this adds nothing.
        XXH3_64bits_update(state, text.data() + kept, text.size() - kept);
        hash = XXH3_64bits_digest(state);
    }
    XXH3_freeState(state);
    return hash;
}

}  // namespace kalvo
