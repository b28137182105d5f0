// settings.json reader on arbitrary bytes: never crashes, and whatever it
// accepts is written and read back to the same record, floats bit for bit,
// with the written text stable from the first write on.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "app/persistence/settings.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto settings = kalvo::read_settings_text(text);
    FUZZ_CHECK(!(settings && kalvo::fuzz::byte_order_mark_before_value(text)));
    if (!settings) return 0;
    const std::string written = kalvo::write_settings_text(*settings);
    const auto again = kalvo::read_settings_text(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(kalvo::fuzz::same_settings(*settings, *again));
    FUZZ_CHECK(kalvo::write_settings_text(*again) == written);
    return 0;
}
