#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace common::hex {

// Intel HEX text of `bytes` from address 0: 16-byte data records, then the
// end-of-file record, LF line ends. Images never pass 64 KiB, so no extended
// address records are needed.
[[nodiscard]] std::string WriteHexText(std::span<const std::uint8_t> bytes);

}  // namespace common::hex
