// A text handed over in blocks: how a result list of hundreds of megabytes
// reaches the clipboard without ever being built whole in memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo {

class TextBlocks {
public:
    virtual ~TextBlocks() = default;
    // Bytes of the whole text.
    virtual std::uint64_t size() const = 0;
    // The next block; empty at the end. Valid until the next call.
    virtual std::string_view next() = 0;
    // Back to the first block (a clipboard program that was not found
    // hands the text on to the next one).
    virtual void rewind() = 0;
};

// The whole text as one string, for the clipboards that take nothing else.
inline std::string joined(TextBlocks& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (std::string_view block = text.next(); !block.empty(); block = text.next()) out.append(block);
    return out;
}

}  // namespace kalvo
