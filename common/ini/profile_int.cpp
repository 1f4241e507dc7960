/*
 * Reads a leading sign and decimal digits with unsigned arithmetic, stopping at the first other
 * character.
 */
#include "common/ini/profile_int.h"

namespace common::ini {

std::int32_t ParseProfileInt(std::string_view value, std::int32_t default_value) {
  std::size_t at = value.find_first_not_of(" \t");
  if (at == std::string_view::npos) return default_value;
  bool negative = false;
  if (value[at] == '+' || value[at] == '-') negative = value[at++] == '-';
  std::uint32_t magnitude = 0;
  for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
    magnitude = magnitude * 10U + static_cast<std::uint32_t>(value[at] - '0');
  }
  // Wraps modulo 2^32: "4294967297" gives 1, "-5" casts 0U - 5 back to -5, and a bare "-" gives 0.
  return static_cast<std::int32_t>(negative ? 0U - magnitude : magnitude);
}

}  // namespace common::ini
