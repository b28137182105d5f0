// Encoding detection by byte-order mark, then UTF-8 validity, then CP949.
#include "core/import/text_decoding.hpp"

#include "platform/legacy_encoding.hpp"

namespace kalvo {

namespace {

// Turns a file's bytes into UTF-8 and reports which encoding they were in. decode_text_file looks
// for a byte-order mark first, then validates as strict UTF-8, then tries CP949. A mark settles
// the choice: a marked file whose body fails to decode is not tried as another encoding. UTF-16
// goes through utf8_from_utf16, which joins surrogate pairs and writes each code point with
// append_utf8; the latter expects a valid code point and checks nothing itself.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its mark; nothing on an odd length or an unpaired surrogate.
std::optional<std::string> utf8_from_utf16(std::string_view bytes, bool little_endian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unit_at = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(little_endian ? (a | (b << 8)) : ((a << 8) | b));
    };
    std::string out;
    out.reserve(bytes.size() / 2 * 3 / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t code = unit_at(i);
        if (code >= 0xD800 && code <= 0xDBFF) {
            // The low half takes bytes i + 2 and i + 3, so both must exist.
            if (i + 3 >= bytes.size()) return std::nullopt;
            const char32_t low = unit_at(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt;
        }
        append_utf8(out, code);
    }
    return out;
}

bool has_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t code = 0;
        // C0 and C1 could only begin overlong two-byte forms, and F5 upwards would pass U+10FFFF,
        // so neither range starts a character. The bytes E0 80 AF get through here but add up to
        // 0x2F, below 0x800, and are refused after the loop.
        if (c >= 0xC2 && c <= 0xDF) length = 2, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) length = 3, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) length = 4, code = c & 0x07;
        else return false;
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            code = (code << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<DecodedText> decode_text_file(std::string_view bytes) {
    std::optional<DecodedText> decoded;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        if (is_valid_utf8(bytes)) decoded = DecodedText{std::string(bytes), TextEncoding::Utf8Bom};
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        const bool little = bytes[0] == '\xFF';
        if (auto text = utf8_from_utf16(bytes.substr(2), little))
            decoded = DecodedText{std::move(*text), little ? TextEncoding::Utf16LE : TextEncoding::Utf16BE};
    } else if (is_valid_utf8(bytes)) {
        // Plain ASCII and an empty file land here too, reported as Utf8.
        decoded = DecodedText{std::string(bytes), TextEncoding::Utf8};
    } else if (auto text = utf8_from_cp949(bytes)) {
        decoded = DecodedText{std::move(*text), TextEncoding::Cp949};
    }
    // Checked after decoding, as UTF-16 holds zero bytes for ordinary ASCII letters. ASCII text in
    // UTF-16 without a mark passes as UTF-8 and is refused here.
    if (decoded && has_nul(decoded->utf8)) return std::nullopt;
    return decoded;
}

}  // namespace kalvo
