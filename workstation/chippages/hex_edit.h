#pragma once

#include <cstdint>
#include <string_view>

namespace workstation::chippages {

// The byte a hexadecimal edit field gives: its text as the pages always read
// it, at most nine characters (what a ten-byte buffer holds) scanned like
// "%x" (blanks, a sign and a 0x prefix allowed), low 8 bits; 0 when the text
// does not start with a hexadecimal number.
[[nodiscard]] std::uint8_t ParseHexEdit(std::string_view text);

}  // namespace workstation::chippages
