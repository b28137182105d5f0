// The 64-bit hash the window's caches tell a changed text by (XXH3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kalvo {

std::uint64_t text_hash(std::string_view text);
// The hash of `text` when its first `kept` bytes hash to `head_hash` (one
// pass over the text for both); none when they do not.
std::optional<std::uint64_t> hash_after_head(std::string_view text, std::size_t kept, std::uint64_t head_hash);

}  // namespace kalvo
