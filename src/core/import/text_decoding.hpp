// The encodings spreadsheet programs save text files in, turned into UTF-8:
// UTF-8 with or without a byte-order mark, UTF-16 with its mark (what they
// call "Unicode text"), and, for text that is not UTF-8, the Korean legacy
// code page CP949.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvo {

enum class TextEncoding : std::uint8_t { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp949 };

struct DecodedText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;
};

bool is_valid_utf8(std::string_view bytes);

// The text as UTF-8 without a byte-order mark; nothing when it is none of
// the encodings above (or holds a NUL character, which no keyword can).
std::optional<DecodedText> decode_text_file(std::string_view bytes);

}  // namespace kalvo
