// Signatures of texts: XXH3 over all of a short text, or over the ends and
// 64 evenly spread slices of a long one.
#include "core/text_signature.hpp"

#define XXH_STATIC_LINKING_ONLY  // the streaming state on the stack
#include <xxhash.h>

namespace kalvo {

TextSignature TextSignature::of(std::string_view text) {
    TextSignature s;
    s.data = text.data();
    s.size = text.size();
    s.valid = true;
    if (text.size() <= kWholeHashBytes) {
        s.hash = XXH3_64bits(text.data(), text.size());
        return s;
    }
    constexpr std::size_t kEnd = kWholeHashBytes / 2;
    constexpr std::size_t kSlices = 64, kSlice = 32;
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    XXH3_64bits_update(&state, text.data(), kEnd);
    const std::size_t stride = (text.size() - 2 * kEnd) / kSlices;
    for (std::size_t k = 0; k < kSlices && stride >= kSlice; ++k)
        XXH3_64bits_update(&state, text.data() + kEnd + k * stride, kSlice);
    XXH3_64bits_update(&state, text.data() + text.size() - kEnd, kEnd);
    s.hash = XXH3_64bits_digest(&state);
    return s;
}

}  // namespace kalvo
