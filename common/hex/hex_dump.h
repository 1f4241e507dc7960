#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace common::hex {

// The text of every buffer pane: 16 bytes a line, each line starting with
// its address ("0x00010: "), each byte as two upper-case digits and a blank.
// A full line ends with `line_end`; a last, shorter line has none. The panes
// use CR LF; command lines pass "\n".
[[nodiscard]] std::string HexDump(std::span<const std::uint8_t> bytes, std::string_view line_end = "\r\n");

}  // namespace common::hex
