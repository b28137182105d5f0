// Strict reading and exact writing of the program's small JSON files.
//
// Reading keeps what a plain JSON library throws away and the file rules
// depend on: every member in file order (duplicates included) and the kind
// of each number (plain non-negative integer, negative integer, or a number
// with a fraction or exponent). The text must be valid UTF-8 without a byte
// order mark and hold one value with only JSON white space around it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvo::json {

struct Value {
    // Declared here, defined where Value is complete: the member containers
    // hold Value itself, and clang with libstdc++ refuses to instantiate
    // their special members inside the class.
    Value();
    ~Value();
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;

    enum class Kind : std::uint8_t { Null, Bool, Unsigned, Negative, Float, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t unsigned_value = 0;  // Unsigned
    std::int64_t negative_value = 0;   // Negative (written with a minus sign)
    std::string text;                  // String: the value; Float: the number as written
    std::vector<Value> elements;       // Array
    // Array whose elements are all plain non-negative integers (pattern
    // indices): kept here, 8 bytes each, instead of as `elements`. An
    // array holds its elements in one of the two, never both.
    std::vector<std::uint64_t> unsigned_elements;
    std::vector<std::pair<std::string, Value>> members;  // Object, file order
};

// Containers deeper than this many levels are checked for form but their
// contents are not kept (no file of ours needs them), which also keeps
// hostile nesting from costing memory or stack.
inline constexpr int kKeptDepth = 4;

// UTF-8 byte order mark: refused before the value, also after white space.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The value, or nothing when the text is not one well-formed JSON value or
// its tree would take more than `max_tree_bytes` (about 100 bytes per kept
// value: a file of small numbers grows fifty-fold). Without a limit given,
// the share of memory a combination run may use is the limit, so a hostile
// file is refused instead of exhausting memory.
std::optional<Value> parse(std::string_view text);
std::optional<Value> parse(std::string_view text, std::uint64_t max_tree_bytes);

bool is_valid_utf8(std::string_view text);

// The one value of `text` with the white space around it cut off, or
// nothing when the text breaks a rule the parser itself does not check
// (UTF-8, NUL bytes, a byte order mark, nothing but white space). Readers
// that build their own records hand what this returns to nlohmann's SAX
// parser in strict mode, as `parse` does.
std::optional<std::string_view> strict_value_text(std::string_view text);

// `text` as a JSON string literal: quotes, backslash and control characters
// escaped, everything else (Korean included) written as it is. Bytes that
// are not UTF-8 become U+FFFD so the file stays readable.
void append_quoted(std::string& out, std::string_view text);
std::string quoted(std::string_view text);

// The nearest 32-bit float to a JSON number; nothing for an overflow.
std::optional<float> to_float(const Value& number);

// Shortest decimal text that reads back to the same float, with ".0" on
// whole values; "null" when the value is not finite.
std::string float_text(float value);

}  // namespace kalvo::json
