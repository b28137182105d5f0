// The writers on records built from arbitrary bytes: every settings and
// workspace file they produce is accepted by the readers, and gives back
// the same record (floats bit for bit; texts that are not UTF-8 come back
// with U+FFFD in place of the bad bytes, so only valid texts are compared).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/persistence/json_doc.hpp"
#include "app/persistence/session.hpp"
#include "app/persistence/settings.hpp"
#include "fuzz_check.hpp"
#include "long_pattern.hpp"

namespace {

constexpr std::size_t kMaxPatternIndices = 10000;  // long-pattern mode

std::string text(FuzzedDataProvider& in) { return in.ConsumeRandomLengthString(64); }

void settings_round_trip(FuzzedDataProvider& in) {
    kalvo::AppSettings s;
    s.theme_mode = static_cast<kalvo::ThemeMode>(in.ConsumeIntegralInRange(0, 2));
    s.accent_color = static_cast<kalvo::AccentColor>(in.ConsumeIntegralInRange(0, 5));
    s.default_group_count = in.ConsumeIntegral<std::uint64_t>();
    s.default_separator = text(in);
    s.auto_save = in.ConsumeBool();
    s.restore_on_start = in.ConsumeBool();
    s.auto_dedup = in.ConsumeBool();
    s.auto_sort = in.ConsumeBool();
    s.line_ending = static_cast<kalvo::LineEnding>(in.ConsumeIntegralInRange(0, 1));
    s.default_export_format = static_cast<kalvo::ExportFormat>(in.ConsumeIntegralInRange(0, 1));
    if (in.ConsumeBool()) s.last_save_dir = text(in);
    // Any bit pattern: subnormals, -0.0, huge values; NaN and infinities are
    // written as null, which the reader refuses by design.
    s.window_width = in.ConsumeFloatingPoint<float>();
    s.window_height = in.ConsumeFloatingPoint<float>();
    const std::string written = kalvo::write_settings_text(s);
    const auto read = kalvo::read_settings_text(written);
    const bool finite = std::isfinite(s.window_width) && std::isfinite(s.window_height);
    FUZZ_CHECK(read.has_value() == finite);
    if (!read) return;
    FUZZ_CHECK(kalvo::write_settings_text(*read) == written);
    const bool valid = kalvo::json::is_valid_utf8(s.default_separator) &&
                       (!s.last_save_dir || kalvo::json::is_valid_utf8(*s.last_save_dir));
    if (valid) FUZZ_CHECK(kalvo::fuzz::same_settings(*read, s));
}

void workspace_round_trip(FuzzedDataProvider& in) {
    kalvo::SessionState s;
    bool valid = true;
    const int groups = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < groups; ++i) {
        s.groups.push_back({text(in), text(in)});
        valid = valid && kalvo::json::is_valid_utf8(s.groups.back().name) &&
                kalvo::json::is_valid_utf8(s.groups.back().text);
    }
    const int patterns = in.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < patterns; ++i) {
        if (in.ConsumeBool()) {
            s.patterns.push_back(kalvo::fuzz::long_pattern(in, SIZE_MAX, kMaxPatternIndices));
            continue;
        }
        kalvo::Pattern p(in.ConsumeIntegralInRange(0, 5));
        for (std::size_t k = 0; k < p.size(); ++k) p.set(k, in.ConsumeIntegral<std::size_t>());
        s.patterns.push_back(std::move(p));
    }
    s.separator = text(in);
    s.prefix = text(in);
    s.suffix = text(in);
    s.dedup_enabled = in.ConsumeBool();
    s.sort_enabled = in.ConsumeBool();
    for (const auto* t : {&s.separator, &s.prefix, &s.suffix}) valid = valid && kalvo::json::is_valid_utf8(*t);
    const std::string written = kalvo::write_session_state(s);
    const auto read = kalvo::read_session_state(written);
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(kalvo::write_session_state(*read) == written);
    if (valid) FUZZ_CHECK(*read == s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) settings_round_trip(in);
    else workspace_round_trip(in);
    return 0;
}
