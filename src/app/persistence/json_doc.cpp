// The strict JSON reader (a SAX handler over nlohmann-json building a small
// order-preserving tree) and the string and number writers.
#include "app/persistence/json_doc.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/memory_budget.hpp"

namespace kalvo::json {

Value::Value() = default;
Value::~Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;

namespace {

class TreeBuilder {
public:
    using Json = nlohmann::json;

    explicit TreeBuilder(std::uint64_t max_tree_bytes) : max_tree_bytes_(max_tree_bytes) {}

    std::optional<Value> root;

    bool null() { return place(Value{}); }
    bool boolean(bool b) {
        Value v;
        v.kind = Value::Kind::Bool;
        v.boolean = b;
        return place(std::move(v));
    }
    bool number_integer(Json::number_integer_t n) {
        Value v;
        // The parser hands over non-negative integers as unsigned; what
        // arrives here was written with a minus sign ("-0" included).
        v.kind = Value::Kind::Negative;
        v.negative_value = n;
        return place(std::move(v));
    }
    bool number_unsigned(Json::number_unsigned_t n) {
        Value v;
        v.kind = Value::Kind::Unsigned;
        v.unsigned_value = n;
        return place(std::move(v));
    }
    bool number_float(Json::number_float_t, const Json::string_t& written) {
        Value v;
        v.kind = Value::Kind::Float;
        v.text = written;
        return place(std::move(v));
    }
    bool string(Json::string_t& s) {
        Value v;
        v.kind = Value::Kind::String;
        v.text = std::move(s);
        return place(std::move(v));
    }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(Value::Kind::Object); }
    bool start_array(std::size_t) { return open(Value::Kind::Array); }
    bool key(Json::string_t& k) {
        if (open_ == stack_.size()) key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Stores `v` in the innermost kept container; values inside containers
    // that are not kept are dropped.
    Value* store(Value v) {
        if (open_ != stack_.size()) return nullptr;
        // Twice the node (vectors grow by doubling); an integer in an array
        // is kept as 8 bytes.
        const bool compact = v.kind == Value::Kind::Unsigned && !stack_.empty() &&
                             stack_.back()->kind == Value::Kind::Array && stack_.back()->elements.empty();
        tree_bytes_ += compact ? 2 * sizeof(std::uint64_t) : 2 * sizeof(Value) + v.text.size() + key_.size();
        if (tree_bytes_ > max_tree_bytes_) {
            too_large_ = true;
            return nullptr;
        }
        if (stack_.empty()) {
            root = std::move(v);
            return &*root;
        }
        Value& parent = *stack_.back();
        if (parent.kind == Value::Kind::Object) {
            parent.members.emplace_back(std::move(key_), std::move(v));
            return &parent.members.back().second;
        }
        if (v.kind == Value::Kind::Unsigned && parent.elements.empty()) {
            parent.unsigned_elements.push_back(v.unsigned_value);
            return nullptr;  // nothing to fill in later
        }
        // A mixed array: the integers so far become ordinary elements.
        for (std::uint64_t n : parent.unsigned_elements) {
            Value number;
            number.kind = Value::Kind::Unsigned;
            number.unsigned_value = n;
            parent.elements.push_back(std::move(number));
        }
        parent.unsigned_elements = {};
        parent.elements.push_back(std::move(v));
        return &parent.elements.back();
    }
    bool place(Value v) {
        store(std::move(v));
        return !too_large_;
    }
    bool open(Value::Kind kind) {
        Value v;
        v.kind = kind;
        Value* placed = store(std::move(v));
        ++open_;
        if (placed && open_ <= static_cast<std::size_t>(kKeptDepth)) stack_.push_back(placed);
        return !too_large_;
    }
    bool close() {
        if (open_ == stack_.size()) stack_.pop_back();
        --open_;
        return true;
    }

    std::uint64_t max_tree_bytes_;
    std::uint64_t tree_bytes_ = 0;  // estimated memory of the kept tree
    bool too_large_ = false;
    std::vector<Value*> stack_;  // kept containers still open, outermost first
    std::size_t open_ = 0;       // all containers still open
    std::string key_;
};

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char c = byte(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;        // no overlong forms
        if (c == 0xED) hi = 0x9F;        // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;        // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (byte(1) < lo || byte(1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return n;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = utf8_length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::optional<Value> parse(std::string_view text) { return parse(text, run_memory_budget()); }

std::optional<std::string_view> strict_value_text(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    // The lexer takes a NUL byte for the end of the input and would accept
    // whatever follows it; a raw NUL is never valid JSON anywhere.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // The lexer keeps every byte it reads since the last token (for its
    // error messages), white space included: hand it the value alone.
    constexpr std::string_view kWhiteSpace = " \t\n\r";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
    // The parser would skip a byte order mark at the start of what it is
    // handed silently; the files must not have one, whatever white space
    // comes before it.
    if (text.starts_with(kByteOrderMark)) return std::nullopt;
    return text;
}

std::optional<Value> parse(std::string_view whole_text, std::uint64_t max_tree_bytes) {
    const auto value_text = strict_value_text(whole_text);
    if (!value_text) return std::nullopt;
    const std::string_view text = *value_text;
    TreeBuilder builder(max_tree_bytes);
    try {
        if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/false))
            return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::move(builder.root);
}

void append_quoted(std::string& out, std::string_view text) {
    // nlohmann's own escaping with raw UTF-8 kept (ensure_ascii off): only
    // quotation mark, backslash and control characters are escaped.
    out += nlohmann::json(std::string(text)).dump(-1, ' ', /*ensure_ascii=*/false,
                                                  nlohmann::json::error_handler_t::replace);
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_quoted(out, text);
    return out;
}

std::optional<float> to_float(const Value& number) {
    switch (number.kind) {
        case Value::Kind::Unsigned: return static_cast<float>(number.unsigned_value);
        case Value::Kind::Negative:  // "-0" arrives as integer 0 but means negative zero
            return number.negative_value == 0 ? -0.0f : static_cast<float>(number.negative_value);
        case Value::Kind::Float: break;
        default: return std::nullopt;
    }
    const char* first = number.text.data();
    const char* last = first + number.text.size();
    float f = 0.0f;
    auto [end, ec] = std::from_chars(first, last, f);
    if (ec == std::errc() && end == last && std::isfinite(f)) return f;
    if (ec == std::errc::result_out_of_range) {
        // Underflow rounds to zero or a subnormal; overflow has no nearest float.
        double d = 0.0;
        auto [end2, ec2] = std::from_chars(first, last, d);
        if (end2 == last && (ec2 == std::errc() || ec2 == std::errc::result_out_of_range) && std::isfinite(d) &&
            std::fabs(d) < 1.0)
            return static_cast<float>(d);
    }
    return std::nullopt;
}

std::string float_text(float value) {
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace kalvo::json
