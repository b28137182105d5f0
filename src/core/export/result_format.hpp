// How result text ends its lines and which file format a result file takes:
// chosen in the settings, used by every copy and result file.
#pragma once

#include <cstdint>

namespace kalvo {

enum class LineEnding : std::uint8_t { LF, CRLF };
enum class ExportFormat : std::uint8_t { TXT, CSV };

}  // namespace kalvo
