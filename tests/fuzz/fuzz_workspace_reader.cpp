// Workspace (and session) reader on arbitrary bytes: never crashes, and
// whatever it accepts is written and read back to the same state, the
// written text stable from the first write on. The streaming reader and
// the first reader (through a tree) accept the same texts alike.
#include <cstdint>
#include <string>
#include <string_view>

#include "../session_tree_reader.hpp"
#include "app/persistence/session.hpp"
#include "fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto state = kalvo::read_session_state(text);
    FUZZ_CHECK(!(state && kalvo::fuzz::byte_order_mark_before_value(text)));
    const auto through_tree = kalvo::oracle::read_session_state_through_tree(text);
    FUZZ_CHECK(state.has_value() == through_tree.has_value());
    FUZZ_CHECK(!state || *state == *through_tree);
    if (!state) return 0;
    const std::string written = kalvo::write_session_state(*state);
    const auto again = kalvo::read_session_state(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *state);
    FUZZ_CHECK(kalvo::write_session_state(*again) == written);
    return 0;
}
