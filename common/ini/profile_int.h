#pragma once

#include <cstdint>
#include <string_view>

namespace common::ini {

// Integers in profile files read as the platform's profile functions read
// them, so files written by the original tools keep their meaning: an empty
// value gives the default; otherwise an optional sign and the decimal digits
// that follow it, up to the first other character ("12abc" is 12, "abc" and
// "0x1F" are 0), wrapping around at 32 bits.
[[nodiscard]] std::int32_t ParseProfileInt(std::string_view value, std::int32_t default_value);

}  // namespace common::ini
